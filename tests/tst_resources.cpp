// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The desktop resources: the Windows icon file, the hicolor PNGs made from the same images, the
// icons built into the program, the manifest, and what windres makes of keldro.rc. The manifest
// and keldro.rc are the ones the build made, in the build tree.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>
#include <iterator>

#include "build_info.h"

namespace {

// Eight bytes that open a PNG stream; icoImage uses them to tell an image stored as PNG from one
// stored as a bitmap.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Reads a little-endian word at a byte offset, which need not be aligned. There is no bounds check
// here, so the caller must first make sure that at + 2 bytes exist. The bytes 01 00 give 1.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// An unreadable file and an empty one both come back as an empty array, so callers either test for
// emptiness or rely on a later comparison to fail.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One entry of the icon file's directory, with the image bytes it points at.
struct IcoImage {
    // parseIco has already turned that 0 into 256, so the tests compare these with real pixel
    // sizes.
    int width = 0, height = 0;  // 0 in the file means 256
    int colorCount = 0, reserved = 0, planes = 0, bitCount = 0;
    QByteArray data;
};

// Reads an .ico; returns false (with `error`) when the directory does not fit the file.
bool parseIco(const QByteArray& ico, QList<IcoImage>& images, QString& error) {
    // The header is three words: 0, the type (1 for an icon), and the number of images. The size
    // test comes first because u16 would otherwise read past a short file.
    if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1) {
        error = "no icon directory header";
        return false;
    }
    const int count = u16(ico, 4);
    // Each directory entry takes 16 bytes, so six images need 6 + 96 = 102 bytes before the first
    // image can start.
    if (ico.size() < 6 + 16 * count) {
        error = "directory runs past the end of the file";
        return false;
    }
    // Offset and size of the images accepted so far, against which each further one is tested for
    // overlap.
    QList<QPair<quint32, quint32>> spans;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + 16 * i;
        IcoImage img;
        img.width = uchar(ico[e]) ? uchar(ico[e]) : 256;
        img.height = uchar(ico[e + 1]) ? uchar(ico[e + 1]) : 256;
        img.colorCount = uchar(ico[e + 2]);
        img.reserved = uchar(ico[e + 3]);
        img.planes = u16(ico, e + 4);
        img.bitCount = u16(ico, e + 6);
        const quint32 size = u32(ico, e + 8), offset = u32(ico, e + 12);
        // An image may not start inside the header or directory, nor end beyond the file. The sum
        // is made in 64 bits because two large 32-bit values could wrap round to a small one and
        // pass.
        if (offset < quint32(6 + 16 * count) || quint64(offset) + size > quint64(ico.size())) {
            // On failure the images read before this one stay in the list, so the result is to be
            // used only when the function returns true.
            error = QString("image %1 lies outside the file").arg(i);
            return false;
        }
        // Ranges are half-open: an image at 102 of 1128 bytes ends at 1230, and another may start
        // exactly there. The bounds test above has to come first, as it keeps these sums within
        // the file's size.
        for (const auto& s : spans)
            if (offset < s.first + s.second && s.first < offset + size) {
                error = QString("image %1 overlaps another").arg(i);
                return false;
            }
        spans.append({offset, size});
        img.data = ico.mid(offset, size);
        images.append(img);
    }
    return true;
}

// A 32-bit icon DIB: colour rows then the AND mask, both bottom-up, the header height doubled.
// Returns the colour image, or a null image with `error`.
QImage decodeIconDib(const QByteArray& dib, int n, QImage& mask, QString& error) {
    // 40 is both the least number of bytes needed for the reads below and the size the header must
    // state for itself.
    if (dib.size() < 40 || u32(dib, 0) != 40) {
        error = "no BITMAPINFOHEADER";
        return {};
    }
    const qint32 width = qint32(u32(dib, 4)), height = qint32(u32(dib, 8));
    // The header counts colour rows and mask rows together, so a 16 px image says 16 x 32.
    // Compression 0 means plain, uncompressed pixels, which the loops below depend on.
    if (width != n || height != 2 * n || u16(dib, 12) != 1 || u16(dib, 14) != 32 ||
        u32(dib, 16) != 0) {
        error = QString("header says %1x%2, %3 planes, %4 bpp, compression %5")
                    .arg(width)
                    .arg(height)
                    .arg(u16(dib, 12))
                    .arg(u16(dib, 14))
                    .arg(u32(dib, 16));
        return {};
    }
    // A mask row has one bit per pixel and is padded to a multiple of 32 bits: 16 px takes 4
    // bytes, 48 px takes 8.
    const int maskStride = ((n + 31) / 32) * 4;
    // The size must match exactly, so trailing bytes are refused as well as missing ones. For 16
    // px it is 40 + 1024 + 64 = 1128. This test is what keeps the pointer p inside the data in
    // both loops.
    if (dib.size() != 40 + n * n * 4 + maskStride * n) {
        error = QString("%1 bytes where colour rows and mask need %2")
                    .arg(dib.size())
                    .arg(40 + n * n * 4 + maskStride * n);
        return {};
    }
    // Straight, not premultiplied, alpha, as in the file; icoImage converts the PNG to the same
    // format before it compares the two.
    QImage img(n, n, QImage::Format_ARGB32);
    mask = QImage(n, n, QImage::Format_Mono);
    const uchar* p = reinterpret_cast<const uchar*>(dib.constData()) + 40;
    for (int row = 0; row < n; ++row) {
        // The first row stored is the bottom one, so row 0 goes to scan line n - 1. Colour rows
        // need no padding, since four bytes per pixel already end on a 32-bit boundary.
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(n - 1 - row));
        // The file stores blue, green, red, alpha, hence the reversed order of the first three.
        // When both loops are done, p stands at the first byte of the mask, where the next loop
        // takes over.
        for (int x = 0; x < n; ++x, p += 4)
            line[x] = qRgba(p[2], p[1], p[0], p[3]);
    }
    // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted right by 5.
    // Here p moves a whole stride per row, which skips the padding.
    for (int row = 0; row < n; ++row, p += maskStride)
        for (int x = 0; x < n; ++x)
            mask.setPixel(x, n - 1 - row, (p[x / 8] >> (7 - x % 8)) & 1);
    return img;
}

// What the manifest says, as far as the program relies on it.
struct Manifest {
    QString rootNamespace;
    QString commonControlsVersion, commonControlsToken, commonControlsArch;
    QString executionLevel, uiAccess, executionLevelNamespace;
    QStringList supportedOS;
    QString supportedOSNamespace;
    QString dpiAware, dpiAwareNamespace;
    QString dpiAwareness, dpiAwarenessNamespace;
    QString xmlError;
};

// Collects the fields in one pass over the start tags. A field whose element is absent stays
// empty, which checkManifest then reports as a mismatch; an element that occurs twice leaves its
// last value.
Manifest parseManifest(const QByteArray& xml) {
    Manifest m;
    QXmlStreamReader r(xml);
    QString element;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        // This is the name without its prefix, so an element matches however the manifest
        // abbreviates its namespace. The namespace is therefore kept separately and checked later.
        const QString name = r.name().toString();
        if (name == "assembly") {
            m.rootNamespace = r.namespaceUri().toString();
        } else if (name == "assemblyIdentity" &&
                   a.value("name") == QLatin1String("Microsoft.Windows.Common-Controls")) {
            // An assemblyIdentity with another name, such as the program's own, does not reach
            // this branch and cannot overwrite these values.
            m.commonControlsVersion = a.value("version").toString();
            m.commonControlsToken = a.value("publicKeyToken").toString();
            m.commonControlsArch = a.value("processorArchitecture").toString();
        } else if (name == "requestedExecutionLevel") {
            m.executionLevel = a.value("level").toString();
            m.uiAccess = a.value("uiAccess").toString();
            m.executionLevelNamespace = r.namespaceUri().toString();
        } else if (name == "supportedOS") {
            // Lower case, to match the spelling in kSupportedOS, because the lookup in
            // checkManifest is case-sensitive.
            m.supportedOS.append(a.value("Id").toString().toLower());
            m.supportedOSNamespace = r.namespaceUri().toString();
        } else if (name == "dpiAware") {
            m.dpiAwareNamespace = r.namespaceUri().toString();
            // Reads on to the end tag. White space around the value is dropped, and a child
            // element inside it would raise a reader error that ends up in xmlError.
            m.dpiAware = r.readElementText().trimmed();
        } else if (name == "dpiAwareness") {
            m.dpiAwarenessNamespace = r.namespaceUri().toString();
            m.dpiAwareness = r.readElementText().trimmed();
        }
    }
    // A syntax error also ends the loop above, leaving the fields read so far, so xmlError has to
    // be looked at before the others.
    if (r.hasError())
        m.xmlError = r.errorString();
    return m;
}

// The systems the program declares, by the GUIDs Windows looks for.
const QList<QPair<const char*, const char*>> kSupportedOS = {
    {"Windows Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
    {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
    {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
    {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
    {"Windows 10", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
};

// Every field Windows reads, in the namespace it reads it from (elsewhere it is ignored).
void checkManifest(const QByteArray& xml) {
    // Shared by the test of the built file and the test of the embedded copy. A failed check marks
    // the running test as failed but returns from this helper only, not from its caller.
    const Manifest m = parseManifest(xml);
    QVERIFY2(m.xmlError.isEmpty(), qPrintable(m.xmlError));
    QCOMPARE(m.rootNamespace, QString("urn:schemas-microsoft-com:asm.v1"));
    QCOMPARE(m.commonControlsVersion, QString("6.0.0.0"));
    QCOMPARE(m.commonControlsToken, QString("6595b64144ccf1df"));
    QCOMPARE(m.commonControlsArch, QString("*"));
    QCOMPARE(m.executionLevel, QString("asInvoker"));
    QCOMPARE(m.uiAccess, QString("false"));
    QCOMPARE(m.executionLevelNamespace, QString("urn:schemas-microsoft-com:asm.v3"));
    QCOMPARE(m.supportedOSNamespace, QString("urn:schemas-microsoft-com:compatibility.v1"));
    for (const auto& os : kSupportedOS)
        QVERIFY2(m.supportedOS.contains(QLatin1String(os.second)),
                 qPrintable(QString("%1 is not listed as supported").arg(os.first)));
    // Together with the loop above, equal counts mean that the manifest lists these systems and no
    // others, with none repeated; their order is free.
    QCOMPARE(m.supportedOS.size(), kSupportedOS.size());
    // Per-monitor v2 awareness, and per-monitor awareness where Windows knows no v2.
    QCOMPARE(m.dpiAwareness, QString("PerMonitorV2"));
    QCOMPARE(m.dpiAwarenessNamespace,
             QString("http://schemas.microsoft.com/SMI/2016/WindowsSettings"));
    QCOMPARE(m.dpiAware, QString("true/pm"));
    QCOMPARE(m.dpiAwareNamespace, QString("http://schemas.microsoft.com/SMI/2005/WindowsSettings"));
}

// One resource of a Win32 .res file; type and name are "#<ordinal>" or the name's text.
struct ResEntry {
    QString type, name;
    QByteArray data;
};

// Walks the file resource by resource: data size, header size, type, name, further header fields,
// then the data, padded to four bytes. An empty file succeeds with no entries, so the caller must
// check that what it expects is there.
bool parseRes(const QByteArray& res, QList<ResEntry>& entries, QString& error) {
    qsizetype pos = 0;
    // Reads a type or name at `at` and moves `at` past it. The word FFFF announces an ordinal in
    // the next word, so FFFF 0003 becomes "#3"; otherwise it is UTF-16 text ended by a zero word.
    // It returns false when the file ends first.
    auto idAt = [&](qsizetype& at, QString& out) {
        if (at + 2 > res.size())
            return false;
        if (u16(res, at) == 0xFFFF) {
            if (at + 4 > res.size())
                return false;
            out = QString("#%1").arg(u16(res, at + 2));
            at += 4;
            return true;
        }
        out.clear();
        for (; at + 2 <= res.size(); at += 2) {
            const quint16 c = u16(res, at);
            if (c == 0) {
                at += 2;
                return true;
            }
            out.append(QChar(c));
        }
        return false;
    };
    while (pos + 8 <= res.size()) {
        const quint32 dataSize = u32(res, pos), headerSize = u32(res, pos + 4);
        // Two sizes and two ordinals of four bytes each make 16, the smallest header accepted. The
        // lower limit also guarantees that pos moves forward. The sum is made in 64 bits so that
        // large sizes cannot wrap.
        if (headerSize < 16 || quint64(pos) + headerSize + dataSize > quint64(res.size())) {
            error = QString("resource header at %1 runs past the end").arg(pos);
            return false;
        }
        ResEntry e;
        qsizetype at = pos + 8;
        if (!idAt(at, e.type) || !idAt(at, e.name)) {
            error = QString("bad type or name at %1").arg(pos);
            return false;
        }
        // The data is found through headerSize and not through `at`, because the header has more
        // fields after the name.
        e.data = res.mid(pos + headerSize, dataSize);
        if (!(e.type == "#0" && dataSize == 0))
            entries.append(e);  // skip the leading empty one
        // Rounds up to the next multiple of four, where the next header starts: a 32-byte header
        // with 5 bytes of data ends at 37 and moves pos to 40.
        pos = (pos + headerSize + dataSize + 3) & ~qsizetype(3);
    }
    return true;
}

// Returns the first of these found on the PATH, with the cross tools' prefixed names tried before
// the plain one. An empty result makes the caller skip its test.
QString windresProgram() {
    for (const char* name : {"x86_64-w64-mingw32-windres", "i686-w64-mingw32-windres", "windres"}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

}  // namespace

// Qt Test runs initTestCase first and leaves out the tests if it fails, so they can rely on the
// paths and on ico_. A slot ending in _data supplies the rows for the test of the same name. The
// helpers are not slots, so Qt does not run them as tests.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void icoDirectoryHasSixImages();
    void icoImage_data();
    void icoImage();
    void pngIcon_data();
    void pngIcon();
    void iconBuiltIntoProgram_data();
    void iconBuiltIntoProgram();
    void manifestFields();
    void windresCarriesIconAndManifest();

private:
    void addSizeRows();
    QString src(const QString& relative) const { return QDir(resources_).filePath(relative); }
    QString made(const QString& relative) const { return QDir(build_).filePath(relative); }

    QString resources_;
    QString build_;
    // Filled once by initTestCase and only read afterwards, by the directory, image and windres
    // tests.
    QList<IcoImage> ico_;
};

void TestResources::initTestCase() {
    // The trees are named by the environment, so the test does not depend on the directory it is
    // started from.
    const QString root = qEnvironmentVariable("KELDRO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "KELDRO_SOURCE_DIR must name the source tree");
    resources_ = QDir(root).filePath("resources");
    build_ = qEnvironmentVariable("KELDRO_BUILD_DIR");
    QVERIFY2(!build_.isEmpty(), "KELDRO_BUILD_DIR must name the build tree");
    const QByteArray ico = readAll(src("keldro.ico"));
    QVERIFY2(!ico.isEmpty(), qPrintable("cannot read " + src("keldro.ico")));
    QString error;
    QVERIFY2(parseIco(ico, ico_, error), qPrintable(error));
}

void TestResources::addSizeRows() {
    QTest::addColumn<int>("size");
    // The macro expands to a comma-separated list, which is why it can fill this array and the
    // QList in icoDirectoryHasSixImages alike. A size added there gets its rows in the three tests
    // that use this function.
    static const int kSizes[] = {KELDRO_ICON_SIZES};
    for (auto n = std::rbegin(kSizes); n != std::rend(kSizes); ++n)
        QTest::addRow("%dpx", *n) << *n;
}

void TestResources::icoDirectoryHasSixImages() {
    QList<int> sizes;
    for (const IcoImage& img : ico_)
        sizes.append(img.width);
    // Images may stand in any order in the file. Since the sorted widths are compared with the
    // macro's list, that list has to be in ascending order. A missing, extra or repeated size
    // makes the lists differ.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{KELDRO_ICON_SIZES}));
}

void TestResources::icoImage_data() {
    addSizeRows();
}

// 256 px is stored as PNG, the others as 32-bit bitmaps; all are the hicolor PNGs' pixels.
void TestResources::icoImage() {
    QFETCH(int, size);
    const auto it = std::find_if(ico_.cbegin(), ico_.cend(),
                                 [&](const IcoImage& i) { return i.width == size; });
    QVERIFY(it != ico_.cend());
    QCOMPARE(it->height, size);
    QCOMPARE(it->colorCount, 0);
    QCOMPARE(it->reserved, 0);
    QCOMPARE(it->planes, 1);
    QCOMPARE(it->bitCount, 32);

    const QString pngPath = src(QString("icons/keldro-%1.png").arg(size));
    // Images of different formats do not compare equal, so the PNG is brought to the format
    // decodeIconDib produces. A file that cannot be decoded stays null through the conversion and
    // is caught by the next check.
    const QImage png = QImage(pngPath).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!png.isNull(), qPrintable("cannot decode " + pngPath));

    if (size == 256) {
        QVERIFY2(it->data.startsWith(kPngSignature), "the 256 px image is not a PNG");
        // Compared as bytes, not pixels: the icon must hold the very same PNG file. This size has
        // no bitmap header or mask, so the test ends here.
        QCOMPARE(it->data, readAll(pngPath));
        return;
    }
    QVERIFY2(!it->data.startsWith(kPngSignature), "small images must be bitmaps");
    QImage mask;
    QString error;
    const QImage dib = decodeIconDib(it->data, size, mask, error);
    QVERIFY2(!dib.isNull(), qPrintable(error));
    QCOMPARE(dib, png);
    // Readers without alpha use the mask: set exactly where the picture is fully transparent.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (mask.pixelIndex(x, y) != (qAlpha(png.pixel(x, y)) == 0 ? 1 : 0))
                QFAIL(qPrintable(QString("AND mask wrong at %1,%2").arg(x).arg(y)));
}

void TestResources::pngIcon_data() {
    addSizeRows();
}

// Each hicolor PNG is the picture at its size: transparent around, opaque at the blib.
void TestResources::pngIcon() {
    QFETCH(int, size);
    const QString path = src(QString("icons/keldro-%1.png").arg(size));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), QSize(size, size));
    QVERIFY(img.hasAlphaChannel());
    // The corner must be fully transparent and the middle fully opaque; for 16 px the middle is
    // the pixel at 8,8.
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(size / 2, size / 2)), 255);
}

void TestResources::iconBuiltIntoProgram_data() {
    addSizeRows();
}

// The window icon on Linux comes from the program's own resources.
void TestResources::iconBuiltIntoProgram() {
    QFETCH(int, size);
    const QString path = QString(":/icons/keldro-%1.png").arg(size);
    // The ":/" path resolves only because main registers the resources before the tests run.
    const QImage img(path);
    QVERIFY2(!img.isNull(), qPrintable(path + " is not in the program's resources"));
    QCOMPARE(img.size(), QSize(size, size));
    QCOMPARE(img.convertToFormat(QImage::Format_ARGB32),
             QImage(src(QString("icons/keldro-%1.png").arg(size)))
                 .convertToFormat(QImage::Format_ARGB32));
}

void TestResources::manifestFields() {
    const QByteArray xml = readAll(made("keldro.manifest"));
    QVERIFY(!xml.isEmpty());
    checkManifest(xml);
}

// The .rc as a Windows build compiles it: MAINICON with all six images, the manifest as the
// process manifest (type 24, id 1), and the version of the build (type 16, id 1).
void TestResources::windresCarriesIconAndManifest() {
    const QString windres = windresProgram();
    if (windres.isEmpty())
        QSKIP("windres not found; install Debian's binutils-mingw-w64-x86-64 to check keldro.rc");
    // The directory and the .res file in it are removed when this object goes out of scope, also
    // when a check returns early.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString resPath = out.filePath("keldro.res");
    QProcess p;
    // "-O res" asks for the .res layout, which is the one parseRes reads.
    p.start(windres, {"-O", "res", "-i", made("keldro.rc"), "-o", resPath});
    // This waits at most two minutes. It is also false when the program could not be started.
    QVERIFY2(p.waitForFinished(120000), "windres did not finish");
    // The exit code has a meaning only after a normal exit, so that is tested first.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable("windres failed: " + QString::fromLocal8Bit(p.readAllStandardError())));

    QList<ResEntry> entries;
    QString error;
    QVERIFY2(parseRes(readAll(resPath), entries, error), qPrintable(error));

    // The key has the form "#<ordinal>", as parseRes writes it, so the ids in the icon group can
    // be looked up directly. A repeated id would replace the earlier image and lower the count
    // checked below.
    QHash<QString, QByteArray> icons;  // RT_ICON by id
    QList<ResEntry> groups, manifests, versions;
    for (const ResEntry& e : entries) {
        if (e.type == "#3")
            icons.insert(e.name, e.data);
        if (e.type == "#14")
            groups.append(e);
        if (e.type == "#24")
            manifests.append(e);
        if (e.type == "#16")
            versions.append(e);
    }

    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0].name, QString("MAINICON"));
    const QByteArray g = groups[0].data;
    QVERIFY(g.size() >= 6);
    QCOMPARE(u16(g, 0), quint16(0));
    QCOMPARE(u16(g, 2), quint16(1));
    QCOMPARE(int(u16(g, 4)), 6);
    // A group entry has 14 bytes where the .ico file has 16: it ends in a two-byte resource id
    // instead of a four-byte file offset. Six images give 6 + 84 = 90 bytes.
    QCOMPARE(g.size(), 6 + 14 * 6);
    QCOMPARE(icons.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const qsizetype e = 6 + 14 * i;
        const int width = uchar(g[e]) ? uchar(g[e]) : 256;
        QCOMPARE(uchar(g[e + 1]) ? uchar(g[e + 1]) : 256, width);
        QCOMPARE(int(u16(g, e + 6)), 32);
        const QString id = QString("#%1").arg(u16(g, e + 12));
        QVERIFY2(icons.contains(id), qPrintable("group names missing icon " + id));
        // The group states the size of each image a second time, and it must agree with the
        // resource it points at.
        QCOMPARE(quint32(icons[id].size()), u32(g, e + 8));
        // Matched by width, because the order of the group need not be that of the .ico file.
        const auto img = std::find_if(ico_.cbegin(), ico_.cend(),
                                      [&](const IcoImage& x) { return x.width == width; });
        QVERIFY2(img != ico_.cend(),
                 qPrintable(QString("no %1 px image in keldro.ico").arg(width)));
        QCOMPARE(icons[id], img->data);
    }

    QCOMPARE(manifests.size(), 1);
    QCOMPARE(manifests[0].name, QString("#1"));
    // The embedded manifest must equal the built file byte for byte; the fields are then checked
    // on the embedded copy itself.
    QCOMPARE(manifests[0].data, readAll(made("keldro.manifest")));
    checkManifest(manifests[0].data);

    // The fixed part holds the version as four numbers, the text part as the build writes it.
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].name, QString("#1"));
    const QByteArray v = versions[0].data;
    // The signature FEEF04BD in little-endian order marks the start of the fixed part, and the
    // offsets below count from it. A header comes before it in the resource, so a valid position
    // is above 0.
    const qsizetype fixed = v.indexOf(QByteArray("\xbd\x04\xef\xfe", 4));
    QVERIFY2(fixed > 0, "no VS_FIXEDFILEINFO in the version resource");
    QList<quint32> parts;
    for (const QString& part : QString(KELDRO_VERSION).split('.'))
        parts.append(part.toUInt());
    // Missing parts count as 0, as the fixed part has room for four. A version 1.2.3 becomes 1, 2,
    // 3, 0 and is stored as 1 << 16 | 2 = 65538 and 3 << 16 | 0 = 196608.
    while (parts.size() < 4)
        parts.append(0);
    QCOMPARE(u32(v, fixed + 8), parts[0] << 16 | parts[1]);  // file version
    QCOMPARE(u32(v, fixed + 12), parts[2] << 16 | parts[3]);
    QCOMPARE(u32(v, fixed + 16), parts[0] << 16 | parts[1]);  // product version
    QCOMPARE(u32(v, fixed + 20), parts[2] << 16 | parts[3]);
    // The terminating zero is included, so the text must end where the match ends: 1.2 is not
    // found at the start of 1.2.3.
    const auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    };
    const qsizetype key = v.indexOf(utf16("ProductVersion"));
    QVERIFY2(key > 0, "the version resource has no ProductVersion");
    // The search starts at the ProductVersion key, so the same number standing earlier, under
    // another key, does not satisfy it. A result of -1 fails the comparison too.
    QVERIFY2(v.indexOf(utf16(KELDRO_VERSION), key) > key,
             "the version resource does not name the build's version");
}

int main(int argc, char** argv) {
    // Registers the compiled-in files under ":/"; this has to happen before iconBuiltIntoProgram
    // opens them.
    Q_INIT_RESOURCE(keldro);
    // No window is opened and QImage works without a GUI application, so the test needs no
    // display.
    QCoreApplication app(argc, argv);
    TestResources t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_resources.moc"
