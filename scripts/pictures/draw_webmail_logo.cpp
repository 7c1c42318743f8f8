// Draws the built-in web-mail logo and writes it as a C++ byte array. Qt
// reads GIF but cannot write it, so this program encodes the picture itself:
// a GIF89a of 200 x 40 pixels with a 16-colour global colour table, one
// graphic control extension making colour 13 (the background) transparent
// and one frame over the whole image (LZW, minimum code size 4). Run by
// scripts/draw-pictures; its output, postadmin/core/WebmailLogo.cpp, is
// committed.
//
//   draw_webmail_logo OUTPUT_FILE

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Carries one picture through a single chain: the drawing becomes a list of palette indexes, the
// indexes become GIF bytes, and the bytes become C++ source. The palette and the constants below
// are shared by drawing, encoding and checking, so a change to one of them reaches all three
// steps. The index list serves twice, as the input of the encoder and as the reference when Qt
// decodes the result. The source file is opened only after that comparison has succeeded, so a
// failed encoding leaves an existing output file as it was.
constexpr int width = 200;
constexpr int height = 40;
constexpr int transparentIndex = 13;

// The palette; the picture is drawn without antialiasing in these colours
// only, so every pixel maps back to its index exactly.
const std::array<QRgb, 16> palette = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x1b, 0x3a, 0x6b), qRgb(0x2f, 0x5f, 0xa8), qRgb(0x5b, 0x8f, 0xd6),
    qRgb(0xa9, 0xc8, 0xf0), qRgb(0xff, 0xff, 0xff), qRgb(0xf2, 0xb1, 0x34), qRgb(0xd9, 0x7a, 0x00),
    qRgb(0x4a, 0x4a, 0x4a), qRgb(0x80, 0x80, 0x80), qRgb(0xc0, 0xc0, 0xc0), qRgb(0xe6, 0xe6, 0xe6),
    qRgb(0x2e, 0x8b, 0x2e), qRgb(0xff, 0x00, 0xff), qRgb(0xc6, 0x1e, 0x1e), qRgb(0x10, 0x24, 0x44)};

// Gives the painter exactly the palette's colours. The index is not range-checked and must lie
// between 0 and 15.
QColor colour(int index)
{
    return QColor(palette[size_t(index)]);
}

// The background is painted in the colour of transparentIndex, because RGB32 holds no
// transparency; only the GIF makes it see-through. Nothing in the foreground may use that index,
// or it would become a hole in the logo.
QImage draw()
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour(transparentIndex));
    QPainter p(&image);
    // Smoothed edges would blend neighbouring colours into ones the palette does not hold, and
    // indexes would then round them to some nearest entry.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);

    // An envelope with a folded flap.
    const QRect envelope(6, 8, 34, 24);
    p.setPen(QPen(colour(1), 2));
    p.setBrush(colour(5));
    p.drawRect(envelope);
    p.setBrush(colour(4));
    QPainterPath flap;
    flap.moveTo(envelope.left(), envelope.top());
    // The tip of the flap: QRect's right edge is 6 + 34 - 1 = 39, so the centre is at x = 22 and
    // the tip at (22, 22).
    flap.lineTo(envelope.center().x(), envelope.top() + 14);
    flap.lineTo(envelope.right(), envelope.top());
    flap.closeSubpath();
    p.drawPath(flap);
    // A stamp of the sun in the corner.
    p.setPen(QPen(colour(7), 1));
    p.setBrush(colour(6));
    p.drawEllipse(QPoint(40, 9), 5, 5);

    // The name in two colours.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(colour(2));
    const QRect text(50, 2, 146, 36);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Web"));
    // The width of the first word is the left offset of the second, so the two join as one word in
    // whichever font is really used.
    const int webWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("Web"));
    p.setPen(colour(15));
    p.drawText(text.adjusted(webWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("mail"));
    // An underline that fades from blue to light blue.
    for (int i = 0; i < 4; ++i) {
        // Four pieces of 36 pixels in colours 1 to 4: x runs from 50 to 85, 86 to 121, 122 to 157
        // and 158 to 193, without a gap or overlap.
        p.setPen(colour(1 + i));
        p.drawLine(50 + i * 36, 35, 50 + i * 36 + 35, 35);
    }
    // The painter has to let go of the image before the image is handed to the caller.
    p.end();
    return image;
}

// Colour indexes of the drawn picture, row by row.
std::vector<unsigned char> indexes(const QImage &image)
{
    std::vector<unsigned char> out;
    out.reserve(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Takes the palette entry with the smallest squared RGB distance. A colour of the
            // palette has distance 0 to itself; on a tie the lower index wins, as only a smaller
            // distance replaces the best one.
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            int best = 0;
            int bestDistance = 1 << 30;
            for (int i = 0; i < int(palette.size()); ++i) {
                const int dr = qRed(pixel) - qRed(palette[size_t(i)]);
                const int dg = qGreen(pixel) - qGreen(palette[size_t(i)]);
                const int db = qBlue(pixel) - qBlue(palette[size_t(i)]);
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            out.push_back((unsigned char)best);
        }
    }
    return out;
}

// The variable-length codes of the image data, least significant bit first.
class CodeWriter
{
public:
    // Puts the new code above the bits still waiting and hands out whole bytes from the bottom.
    // After code 16 and then code 1, both of 5 bits, the bits are 0x30 with a count of 10: byte
    // 0x30 goes out and two bits wait. At most 7 bits wait between calls, so 64 bits are ample for
    // 12-bit codes.
    void write(unsigned code, int size)
    {
        m_bits |= quint64(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            bytes.push_back((unsigned char)(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Writes the remaining 1 to 7 bits as a last byte, filled up with zero bits. Call it once,
    // after the final code.
    void flush()
    {
        if (m_count > 0)
            bytes.push_back((unsigned char)(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
    }
    std::vector<unsigned char> bytes;

private:
    quint64 m_bits = 0;
    int m_count = 0;
};

// Extends the current string while the table knows it, otherwise writes its code and enters the
// string plus the new pixel. With minimum size 4, clear is 16, end is 17 and new strings start at
// 18: the pixels 13, 13, 13, 13 give the codes 16, 13, 18, 13, 17. The list must hold at least one
// pixel, each below clearCode.
std::vector<unsigned char> lzw(const std::vector<unsigned char> &pixels, int minimumCodeSize)
{
    const unsigned clearCode = 1u << minimumCodeSize;
    const unsigned endCode = clearCode + 1;
    CodeWriter out;
    std::map<std::pair<unsigned, unsigned char>, unsigned> table;
    int codeSize = minimumCodeSize + 1;
    unsigned next = endCode + 1;
    out.write(clearCode, codeSize);
    int current = -1;
    for (unsigned char pixel : pixels) {
        if (current < 0) {
            current = pixel;
            continue;
        }
        const auto found = table.find({unsigned(current), pixel});
        if (found != table.end()) {
            current = int(found->second);
            continue;
        }
        out.write(unsigned(current), codeSize);
        table[{unsigned(current), pixel}] = next++;
        // The decoder enters each string one code later than this side, so the size grows only
        // when next has passed the limit: entering code 32 makes next 33, and the following code
        // has 6 bits.
        if (next > (1u << codeSize) && codeSize < 12)
            ++codeSize;
        // Starts over before the 12-bit codes run out. The clear code still goes out in the old
        // size; the reset comes after it. The pending pixel is kept and begins the first string of
        // the new table.
        if (next >= 4095) {
            out.write(clearCode, codeSize);
            table.clear();
            codeSize = minimumCodeSize + 1;
            next = endCode + 1;
        }
        current = pixel;
    }
    out.write(unsigned(current), codeSize);
    out.write(endCode, codeSize);
    out.flush();
    return out.bytes;
}

// GIF stores its 16-bit numbers low byte first: 200 becomes 0xc8, 0x00.
void put16(std::vector<unsigned char> &out, int value)
{
    out.push_back((unsigned char)(value & 0xff));
    out.push_back((unsigned char)((value >> 8) & 0xff));
}

std::vector<unsigned char> gif(const std::vector<unsigned char> &pixels)
{
    std::vector<unsigned char> out;
    for (char c : QByteArrayLiteral("GIF89a"))
        out.push_back((unsigned char)c);
    put16(out, width);
    put16(out, height);
    out.push_back(0xb3); // global colour table, 4 bits per primary, 16 entries
    out.push_back((unsigned char)transparentIndex);
    out.push_back(0);
    for (QRgb rgb : palette) {
        out.push_back((unsigned char)qRed(rgb));
        out.push_back((unsigned char)qGreen(rgb));
        out.push_back((unsigned char)qBlue(rgb));
    }
    // Graphic control extension: transparent colour, no delay.
    for (unsigned char b : {0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, transparentIndex, 0x00})
        out.push_back(b);
    // Image descriptor over the whole picture, no local colour table.
    out.push_back(0x2c);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(0);
    constexpr int minimumCodeSize = 4;
    out.push_back(minimumCodeSize);
    const std::vector<unsigned char> data = lzw(pixels, minimumCodeSize);
    // Image data travels in blocks of at most 255 bytes, each led by its length: 600 bytes become
    // blocks of 255, 255 and 90. The zero length after the loop ends the data, and 0x3b ends the
    // file.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back((unsigned char)n);
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    out.push_back(0);
    out.push_back(0x3b);
    return out;
}

// Reads the bytes back with Qt and compares every pixel with the drawing.
bool check(const std::vector<unsigned char> &bytes, const std::vector<unsigned char> &pixels)
{
    QByteArray data(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "gif");
    const QImage read = reader.read();
    if (read.isNull() || read.width() != width || read.height() != height) {
        std::fprintf(stderr, "the logo does not read back: %s\n", qPrintable(reader.errorString()));
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = pixels[size_t(y) * width + size_t(x)];
            const QRgb got = read.pixel(x, y);
            // A transparent pixel has to match in alpha only, since its colour is never seen; the
            // others have to match in red, green and blue.
            const bool ok = index == transparentIndex ? qAlpha(got) == 0
                                                      : (got | 0xff000000u) == (palette[size_t(index)] | 0xff000000u);
            if (!ok) {
                std::fprintf(stderr, "pixel %d,%d differs\n", x, y);
                return false;
            }
        }
    }
    return true;
}

bool writeSource(const QString &path, const std::vector<unsigned char> &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "// The built-in web-mail logo: a GIF89a of 200 x 40 pixels.\n"
           "// Written by scripts/draw-pictures (scripts/pictures/draw_webmail_logo.cpp);\n"
           "// change the drawing there, not the bytes here.\n\n"
           "#include \"WebmailLogo.h\"\n\n"
           "const unsigned char webmaillogo[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Twelve bytes to a line; i = 0 also breaks the line, after the opening brace.
        out << (i % 12 == 0 ? "\n    " : " ");
        out << QStringLiteral("0x%1,").arg(bytes[i], 2, 16, QLatin1Char('0'));
    }
    out << "\n};\n\nconst unsigned int webmaillogoSize = sizeof(webmaillogo);\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is built, which picks its platform then; no
    // display is needed this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application object is built, because Qt takes its own options out of argc
    // and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> pixels = indexes(draw());
    const std::vector<unsigned char> bytes = gif(pixels);
    if (!check(bytes, pixels))
        return 1;
    if (!writeSource(QString::fromLocal8Bit(argv[1]), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("draw_webmail_logo: %d bytes\n", int(bytes.size()));
    return 0;
}
