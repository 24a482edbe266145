/*
 * Builds zip files entry by entry with minizip, and the parts of a minimal .xlsx to put into one.
 * A plain entry is compressed by minizip. An entry with a stated size is deflated here and written
 * raw, so its closing record can give that size instead of the real one. workbookParts returns the
 * package parts as a map from name to bytes, and writeParts writes such a map as a zip.
 */
#include "support/sheets_test_zip.h"

#include <QFile>

#include <minizip/zip.h>
#include <zlib.h>

#include <stdexcept>

namespace sheets_test {

namespace {

QByteArray rawDeflate(const QByteArray& data) {
    // Zero-initialized, so zalloc, zfree and opaque are null, which makes zlib use its own
    // allocator.
    z_stream s{};
    // Negative window bits give a raw deflate stream, with no zlib header or checksum, which is
    // the form a zip entry holds; 8 is zlib's default memory level.
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is an upper limit for the whole output, so a single deflate call with Z_FINISH
    // can finish; the buffer is cut to total_out afterwards.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int done = deflate(&s, Z_FINISH);
    deflateEnd(&s);
    if (done != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(int(s.total_out));
    return out;
}

} // namespace

void writeZip(const QString& path, const QList<ZipEntry>& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("zipOpen64");
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const bool raw = e.statedSize.has_value();
        // A raw entry is stored as given, so its bytes must already be deflated; the raw flag of 1
        // below tells minizip not to compress them again.
        const QByteArray data = raw ? rawDeflate(e.data) : e.data;
        zip_fileinfo info{};
        if (zipOpenNewFileInZip2_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_BEST_COMPRESSION, raw ? 1 : 0, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) != ZIP_OK)
            throw std::runtime_error("zip entry");
        // The CRC covers the uncompressed bytes. minizip works it out itself for normal entries,
        // but a raw entry needs it passed in at close.
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size()));
        // The raw close records statedSize as the entry's uncompressed size, so the directory can
        // claim a size that the inflated data does not have.
        if ((raw ? zipCloseFileInZipRaw64(zip, *e.statedSize, crc) : zipCloseFileInZip(zip)) !=
            ZIP_OK)
            throw std::runtime_error("zip close entry");
    }
    zipClose(zip, nullptr);
}

QMap<QString, QByteArray> workbookParts(const QByteArray& sheetData) {
    const QByteArray main = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    // The relationship files link the package to the workbook, and the workbook to its sheet,
    // shared strings and styles. The styles target is written as the absolute "/xl/styles.xml",
    // while the other targets are relative.
    return {
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                            rels +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + main + " xmlns:r=\"" + rels +
                                "\"><sheets><sheet name=\"表一\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rels +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
             "Type=\"" +
             rels +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" "
             "Type=\"" +
             rels + "/styles\" Target=\"/xl/styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + main + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst " + main + "><si><t>甲</t></si><si><t>乙</t></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet " + main +
             "><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy.mm.dd\"/>"
             "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
             "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
             "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
             "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"},
    };
}

void writeParts(const QString& path, const QMap<QString, QByteArray>& parts) {
    QList<ZipEntry> entries;
    // Entries built from the map never carry a stated size, so writeZip compresses each one
    // normally; they go in the QMap's sorted key order, "_rels/.rels" first.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        entries.append({it.key(), it.value()});
    writeZip(path, entries);
}

} // namespace sheets_test
