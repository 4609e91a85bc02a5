#pragma once

#include "platform/RecordTable.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tolvane::recordfile {

// Field numbers by name. Scans look names up for every field they read, and a small open-addressing
// table with a plain hash does that at a fraction of the cost of QHash.
class FieldNameIndex
{
public:
    // Renames may give two fields one name; the name then finds the first of them.
    void rebuild(const QList<FieldSpec> &fields)
    {
        std::size_t size = 8;
        while (size < std::size_t(fields.size()) * 2)
            size *= 2;
        m_slots.assign(size, Slot {});
        for (int i = 0; i < fields.size(); ++i) {
            if (find(fields[i].name) != 0)
                continue;
            std::size_t at = hash(fields[i].name) & (size - 1);
            while (m_slots[at].number != 0)
                at = (at + 1) & (size - 1);
            m_slots[at] = Slot {fields[i].name, i + 1};
        }
    }
    int find(QStringView name) const
    {
        if (m_slots.empty())
            return 0;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash(name) & mask; m_slots[at].number != 0; at = (at + 1) & mask) {
            const QString &candidate = m_slots[at].name;
            if (candidate.size() == name.size() && std::equal(name.begin(), name.end(), candidate.constBegin()))
                return m_slots[at].number;
        }
        return 0;
    }

private:
    struct Slot
    {
        QString name;
        int number = 0;
    };
    static std::size_t hash(QStringView name)
    {
        std::size_t h = 14695981039346656037ULL; // FNV-1a
        for (const QChar c : name)
            h = (h ^ c.unicode()) * 1099511628211ULL;
        return h;
    }
    std::vector<Slot> m_slots;
};

} // namespace tolvane::recordfile
