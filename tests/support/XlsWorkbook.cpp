/*
 * Builds an .xls file in memory: cells become records, the records one Workbook stream, and the
 * stream a file of 512-byte sectors with an allocation table and a directory. addSheet, setText
 * and setNumber just collect cells; bytes does the encoding and changes no member, so it can be
 * called repeatedly. It encodes the sheets first, then puts the globals in front of them and fills
 * in where each sheet begins.
 */
#include "XlsWorkbook.h"

#include <QFile>
#include <QStringList>

#include <cstring>

namespace tolvane::test {

namespace {

constexpr int sectorSize = 512;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 noEntry = 0xFFFFFFFF;
// Streams below this size would go to the mini stream; the Workbook stream is padded past it.
constexpr int miniStreamCutoff = 4096;

// Low byte first, as all numbers in the file are: 0x0809 becomes 09 08.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

void putUtf16(QByteArray &out, const QString &text)
{
    for (const QChar c : text)
        put16(out, c.unicode());
}

// The length counts the body alone, without the four bytes of type and length before it.
void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out.append(body);
}

QByteArray beginning(quint16 kind)
{
    QByteArray body;
    put16(body, 0x0600); // the eighth record format
    put16(body, kind);
    put16(body, 0x0DBB);
    put16(body, 0x07CC);
    put32(body, 0);
    put32(body, 0x06);
    return body;
}

// The header takes the first 512 bytes and has no sector number, hence the + 1: sector 0 begins at
// byte 512, sector 2 at 1536.
void setSector(QByteArray &file, int sector, const QByteArray &bytes)
{
    std::memcpy(file.data() + sectorSize * (sector + 1), bytes.constData(), size_t(bytes.size()));
}

// An entry is 128 bytes long, so four of them fill a sector. The name has a fixed field of 64
// bytes, including its closing zero.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry;
    putUtf16(entry, name);
    entry.append(64 - entry.size(), '\0');
    // The length is in bytes and counts the closing zero: "Workbook" gives (8 + 1) * 2 = 18. An
    // unused entry has 0.
    put16(entry, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    entry.append(char(type));
    entry.append(char(1)); // black
    put32(entry, noEntry);
    put32(entry, noEntry);
    put32(entry, child);
    entry.append(16 + 4 + 16, '\0'); // class, state bits, times
    put32(entry, start);
    put32(entry, size);
    put32(entry, 0);
    return entry;
}

} // namespace

void XlsWorkbook::addSheet(const QString &name)
{
    m_sheets.append({name, {}});
}

// Needs a sheet to write to, so addSheet must have been called before; the same holds for
// setNumber.
void XlsWorkbook::setText(int row, int column, const QString &text)
{
    m_sheets.last().cells.append({row, column, text, 0, true});
}

void XlsWorkbook::setNumber(int row, int column, double value)
{
    m_sheets.last().cells.append({row, column, QString(), value, false});
}

QByteArray XlsWorkbook::bytes() const
{
    // Text cells hold an index into this list, so it must be complete before the sheets are
    // encoded and keep its order until the table is written. Equal texts share one index, also
    // across sheets.
    QStringList strings;
    for (const Sheet &sheet : m_sheets)
        for (const Cell &cell : sheet.cells)
            if (cell.isText && !strings.contains(cell.text))
                strings.append(cell.text);

    QList<QByteArray> sheetStreams;
    for (const Sheet &sheet : m_sheets) {
        QByteArray out;
        record(out, 0x0809, beginning(0x0010));
        int rows = 0;
        int columns = 0;
        for (const Cell &cell : sheet.cells) {
            // The extent is one past the last cell: a single cell at row 4, column 2 gives 5 and
            // 3. A sheet without cells gives 0 and 0.
            rows = qMax(rows, cell.row + 1);
            columns = qMax(columns, cell.column + 1);
        }
        QByteArray dimensions;
        put32(dimensions, 0);
        put32(dimensions, quint32(rows));
        put16(dimensions, 0);
        put16(dimensions, quint16(columns));
        put16(dimensions, 0);
        record(out, 0x0200, dimensions);
        for (const Cell &cell : sheet.cells) {
            QByteArray body;
            put16(body, quint16(cell.row));
            put16(body, quint16(cell.column));
            put16(body, 0x0F); // the default cell format
            if (cell.isText) {
                put32(body, quint32(strings.indexOf(cell.text)));
                record(out, 0x00FD, body);
            } else {
                // The double's bits are written unchanged, low half first: 1.0 is
                // 0x3FF0000000000000, so 0 comes first and then 0x3FF00000.
                quint64 bits = 0;
                std::memcpy(&bits, &cell.number, sizeof bits);
                put32(body, quint32(bits & 0xFFFFFFFF));
                put32(body, quint32(bits >> 32));
                record(out, 0x0203, body);
            }
        }
        record(out, 0x000A, {});
        sheetStreams.append(out);
    }

    QByteArray globals;
    record(globals, 0x0809, beginning(0x0005));
    QByteArray codePage;
    put16(codePage, 1200); // texts in UTF-16
    record(globals, 0x0042, codePage);
    QByteArray table;
    put32(table, quint32(strings.size()));
    put32(table, quint32(strings.size()));
    for (const QString &text : strings) {
        put16(table, quint16(text.size()));
        table.append(char(1)); // two bytes a character
        putUtf16(table, text);
    }
    QList<int> sheetListAt;
    for (const Sheet &sheet : m_sheets) {
        // Remembers where the body's first field will lie, past the record's four bytes of type
        // and length. The records before the first sheet take 20 + 6 bytes, so its field is at 30.
        sheetListAt.append(int(globals.size()) + 4);
        QByteArray body;
        put32(body, 0); // where the sheet begins, filled in below
        body.append(char(0)); // visible
        body.append(char(0)); // a worksheet
        body.append(char(sheet.name.size()));
        body.append(char(1));
        putUtf16(body, sheet.name);
        record(globals, 0x0085, body);
    }
    record(globals, 0x00FC, table);
    record(globals, 0x000A, {});

    QByteArray stream = globals;
    for (int i = 0; i < sheetStreams.size(); ++i) {
        // Positions count from the start of the stream. The globals stand at its front, so the
        // places remembered in sheetListAt are valid here too.
        const quint32 at = quint32(stream.size());
        for (int b = 0; b < 4; ++b)
            stream[sheetListAt[i] + b] = char((at >> (8 * b)) & 0xFF);
        stream.append(sheetStreams[i]);
    }
    // Must come before the sector count and the directory entry, which both use the padded size.
    if (stream.size() < miniStreamCutoff)
        stream.append(miniStreamCutoff - stream.size(), '\0');

    // Sector 0: the allocation table; sector 1: the directory; from sector 2: the Workbook stream.
    const int streamSectors = int((stream.size() + sectorSize - 1) / sectorSize);
    // The three extra sectors are the header, the allocation table and the directory: a stream of
    // 4096 bytes takes 8 sectors, the file 11, or 5632 bytes.
    QByteArray file(sectorSize * (3 + streamSectors), '\0');
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9); // 512-byte sectors
    put16(header, 6);
    header.append(6, '\0');
    put32(header, 0); // directory sectors (none counted in this version)
    put32(header, 1); // allocation table sectors
    put32(header, 1); // the directory's first sector
    put32(header, 0);
    put32(header, miniStreamCutoff);
    put32(header, endOfChain); // no mini allocation table
    put32(header, 0);
    put32(header, endOfChain); // no further table of allocation sectors
    put32(header, 0);
    put32(header, 0); // the allocation table is sector 0
    // The header has 80 bytes by now; the 108 places left for further allocation sectors are
    // marked unused.
    while (header.size() < sectorSize)
        put32(header, freeSector);
    std::memcpy(file.data(), header.constData(), sectorSize);

    QByteArray fat;
    put32(fat, fatSector);
    put32(fat, endOfChain);
    // Each entry names the next sector of the stream, and s belongs to sector s + 2: with 8
    // sectors, entries 2 to 8 hold 3 to 9 and entry 9 ends the chain.
    for (int s = 0; s < streamSectors; ++s)
        put32(fat, s + 1 < streamSectors ? quint32(s + 3) : endOfChain);
    while (fat.size() < sectorSize)
        put32(fat, freeSector);
    setSector(file, 0, fat);

    // The root's child is entry 1, the Workbook below. With no mini stream the root has no sectors
    // of its own.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directory.append(directoryEntry(QStringLiteral("Workbook"), 2, noEntry, 2, quint32(stream.size())));
    while (directory.size() < sectorSize)
        directory.append(directoryEntry(QString(), 0, noEntry, 0, 0));
    setSector(file, 1, directory);

    // The directory already holds the size without this filling, so a reader does not count it as
    // content.
    stream.append(streamSectors * sectorSize - stream.size(), '\0');
    setSector(file, 2, stream);
    return file;
}

bool XlsWorkbook::save(const QString &path) const
{
    QFile file(path);
    const QByteArray content = bytes();
    // Flushing brings out write errors that buffering would hide until the file is closed.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

} // namespace tolvane::test
