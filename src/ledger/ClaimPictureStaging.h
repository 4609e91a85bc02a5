#pragma once

#include <QByteArray>

#include <array>

namespace tolvane {

// The pictures chosen in the claims window for the claims entry being made there: two slots, stored as the
// entry's 图片1 and 图片2 by its add or adjustment and cleared after it. They are the claims window's own,
// apart from the journal's pictures, so they never ride along with a journal entry.
class ClaimPictureStaging
{
public:
    // The slot (1 or 2) that took the picture, or 0 when both hold one already.
    int stage(const QByteArray &picture)
    {
        for (int slot = 1; slot <= 2; ++slot) {
            if (m_pictures[slot - 1].isEmpty()) {
                m_pictures[slot - 1] = picture;
                return slot;
            }
        }
        return 0;
    }
    bool hasFreeSlot() const { return m_pictures[0].isEmpty() || m_pictures[1].isEmpty(); }
    const QByteArray &picture(int slot) const { return m_pictures[slot - 1]; }
    void clear() { m_pictures = {}; }

private:
    std::array<QByteArray, 2> m_pictures;
};

} // namespace tolvane
