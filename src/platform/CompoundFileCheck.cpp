/*
 * Checks that the directory of a compound file can be walked from its first sector to the end of
 * its chain. The header gives the sector size, the sectors of the allocation table are gathered
 * from it, and that table then leads from one directory sector to the next. Each sector is checked
 * to lie inside the file before it is read, and both chain walks are bounded, so a chain that
 * loops ends in a refusal.
 */
#include "platform/CompoundFileCheck.h"

#include <QList>
#include <QtEndian>

#include <optional>

namespace tolvane {

namespace {

constexpr char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr qsizetype headerSize = 512;
constexpr qsizetype entrySize = 128;
constexpr qsizetype nameSizeOffset = 0x40;
constexpr qsizetype nameField = 64; // the UTF-16 name with its terminating zero
constexpr quint32 lastRegularSector = 0xFFFFFFFA;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr int headerFatSectors = 109;

class CompoundFile
{
public:
    CompoundFile(const QByteArray &file, qsizetype sectorSize) : m_file(file), m_sectorSize(sectorSize) { }

    quint32 word(qsizetype offset) const { return qFromLittleEndian<quint32>(m_file.constData() + offset); }
    bool holdsSector(quint32 sector) const
    {
        return sector <= lastRegularSector && sectorOffset(sector) + m_sectorSize <= m_file.size();
    }
    // The header takes the place of one sector, hence the added 1: with 512-byte sectors, sector 0
    // starts at 512 and sector 2 at 1536.
    qsizetype sectorOffset(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }
    qsizetype sectorCount() const { return m_file.size() / m_sectorSize; }

    // The sectors that hold the allocation table: those the header lists, then those of the chain of
    // further lists; nothing when that chain leaves the file.
    std::optional<QList<quint32>> fatSectors() const
    {
        QList<quint32> sectors;
        const quint32 count = word(0x2C);
        for (int i = 0; i < headerFatSectors && quint32(sectors.size()) < count; ++i)
            sectors << word(0x4C + 4 * i);
        quint32 next = word(0x44);
        // The last word of each further list links to the next one, which leaves 127 entries in a
        // 512-byte sector.
        const qsizetype perSector = m_sectorSize / 4 - 1;
        for (qsizetype visited = 0; quint32(sectors.size()) < count && next != endOfChain; ++visited) {
            // More steps than the file has sectors means that the chain loops.
            if (!holdsSector(next) || visited > sectorCount())
                return std::nullopt;
            for (qsizetype i = 0; i < perSector && quint32(sectors.size()) < count; ++i)
                sectors << word(sectorOffset(next) + 4 * i);
            next = word(sectorOffset(next) + 4 * perSector);
        }
        return sectors;
    }

    // The sector after this one in its chain, by the allocation table; nothing when the table has no entry.
    std::optional<quint32> nextSector(const QList<quint32> &fat, quint32 sector) const
    {
        // With 512-byte sectors a table sector holds 128 entries, so sector 300 is entry 44 of the
        // table's third sector.
        const qsizetype perSector = m_sectorSize / 4;
        const qsizetype which = qsizetype(sector) / perSector;
        if (which >= fat.size() || !holdsSector(fat[which]))
            return std::nullopt;
        return word(sectorOffset(fat[which]) + 4 * (qsizetype(sector) % perSector));
    }

    bool entriesAreSound(quint32 sector) const
    {
        // A name size above its 64-byte field makes the whole directory unsound.
        for (qsizetype entry = 0; entry < m_sectorSize; entry += entrySize)
            if (qFromLittleEndian<quint16>(m_file.constData() + sectorOffset(sector) + entry + nameSizeOffset)
                > nameField)
                return false;
        return true;
    }

private:
    const QByteArray &m_file;
    qsizetype m_sectorSize;
};

} // namespace

bool compoundDirectoryIsSound(const QByteArray &file)
{
    // Files that are too short or have another signature pass, so true does not mean that this is
    // a compound file.
    if (file.size() < headerSize || !file.startsWith(QByteArray::fromRawData(signature, 8)))
        return true;
    const quint16 shift = qFromLittleEndian<quint16>(file.constData() + 0x1E);
    // Only 512-byte and 4096-byte sectors are accepted, which also keeps the shift below in range.
    if (shift != 9 && shift != 12)
        return false;
    const CompoundFile compound(file, qsizetype(1) << shift);
    const std::optional<QList<quint32>> fat = compound.fatSectors();
    if (!fat)
        return false;
    quint32 sector = compound.word(0x30);
    for (qsizetype visited = 0; sector != endOfChain; ++visited) {
        // The order matters: the entries are read only once the sector is known to lie in the
        // file.
        if (!compound.holdsSector(sector) || visited > compound.sectorCount() || !compound.entriesAreSound(sector))
            return false;
        const std::optional<quint32> next = compound.nextSector(*fat, sector);
        if (!next)
            return false;
        sector = *next;
    }
    return true;
}

} // namespace tolvane
