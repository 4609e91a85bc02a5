/*
 * Supplies the current date and time through an interface, so that callers can be given another
 * time source.
 */
#pragma once

#include <QDate>
#include <QDateTime>

namespace tolvane {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace tolvane
