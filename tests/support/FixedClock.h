/*
 * Answers now() with a stored time, which stands still until a caller assigns at.
 */
#pragma once

#include "platform/Clock.h"

namespace tolvane::test {

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2021, 3, 3), QTime(9, 30))) : at(std::move(at)) { }
    QDateTime now() const override { return at; }
    QDateTime at;
};

} // namespace tolvane::test
