/*
 * Measures text from the font files themselves. of() turns a FontSpec into a Liberation file by
 * family and style, and keeps one FontMetrics per file for the life of the process. The
 * constructor reads the file at a large size and stores its measures as fractions of the em;
 * charWidth() and width() then scale them by point size to millimetres. A GUI application has to
 * exist before the first call to of().
 */
#include "engine/report/FontMetrics.h"

#include "engine/core/ModuleError.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <map>
#include <memory>

namespace desossa::report {
namespace {

// Large enough that design advances come out exact.
constexpr double kRawPixelSize = 2048.0;

QStringList fontDirectories() {
    QStringList dirs;
    const QString fromEnv = qEnvironmentVariable("DESOSSA_FONT_DIR");
    // Tried first, so a font file in this directory wins over the system ones.
    if (!fromEnv.isEmpty()) dirs << fromEnv;
    dirs << QStringLiteral("/usr/share/fonts/truetype/liberation2")
         << QStringLiteral("/usr/share/fonts/truetype/liberation");
    return dirs;
}

QString liberationFamily(const QString& family) {
    const QString f = family.trimmed().toLower();
    if (f == u"times new roman" || f == u"times" || f == u"liberation serif")
        return QStringLiteral("LiberationSerif");
    if (f == u"courier new" || f == u"courier" || f == u"liberation mono")
        return QStringLiteral("LiberationMono");
    // Any other family, known or not, gets the sans font instead of an error.
    return QStringLiteral("LiberationSans");
}

}  // namespace

QString FontMetrics::fontFile(const FontSpec& font) {
    QString style = QStringLiteral("Regular");
    if (font.bold && font.italic)
        style = QStringLiteral("BoldItalic");
    else if (font.bold)
        style = QStringLiteral("Bold");
    else if (font.italic)
        style = QStringLiteral("Italic");
    const QString name = liberationFamily(font.family) + u'-' + style + QStringLiteral(".ttf");
    for (const QString& dir : fontDirectories()) {
        const QString path = dir + u'/' + name;
        if (QFileInfo::exists(path)) return path;
    }
    throw ModuleError(QStringLiteral("Fonte \"%1\" não encontrada (arquivo %2 em %3).")
                          .arg(font.family, name, fontDirectories().join(QStringLiteral(", "))));
}

const FontMetrics& FontMetrics::of(const FontSpec& font) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Qt reads font files only with a GUI application (the offscreen platform will do).
        throw ModuleError(
            QStringLiteral("O relatório precisa de uma QGuiApplication para medir "
                           "as fontes."));
    }
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<FontMetrics>> cache;
    const QString file = fontFile(font);
    // The key is the file, so two families that map to the same file share an entry. The lock
    // covers search and insert, so a file is loaded only once. Entries are not removed, which
    // keeps returned references valid.
    QMutexLocker lock(&mutex);
    auto it = cache.find(file);
    if (it == cache.end()) {
        it = cache.emplace(file, std::unique_ptr<FontMetrics>(new FontMetrics(file))).first;
    }
    return *it->second;
}

FontMetrics::FontMetrics(const QString& file)
    : file_(file), raw_(file, kRawPixelSize, QFont::PreferNoHinting) {
    if (!raw_.isValid()) {
        throw ModuleError(QStringLiteral("Não foi possível ler a fonte \"%1\".").arg(file));
    }
    // Registered so that QPainter draws with exactly this file.
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // If registering the file fails, the list is empty and the name read from the file is used.
    family_ = families.isEmpty() ? raw_.familyName() : families.first();
    bold_ = raw_.weight() >= QFont::Bold;
    italic_ = raw_.style() != QFont::StyleNormal;
    ascent_ = raw_.ascent() / kRawPixelSize;
    descent_ = raw_.descent() / kRawPixelSize;

    QString all(static_cast<qsizetype>(latin_.size()), Qt::Uninitialized);
    for (qsizetype i = 0; i < all.size(); ++i) all[i] = QChar(char16_t(i));
    // One glyph per character is asked for, so the position in `advances` equals the character
    // code used to index latin_. An advance of 1024 px at size 2048 is stored as 0.5, half the
    // point size.
    const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
    const QList<QPointF> advances =
        raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < advances.size() && i < qsizetype(latin_.size()); ++i) {
        latin_[size_t(i)] = float(advances[i].x() / kRawPixelSize);
    }
}

QFont FontMetrics::font() const {
    QFont f(family_);
    f.setBold(bold_);
    f.setItalic(italic_);
    // width() adds up single advances; kerning or hinting would make the drawn text differ from
    // the measured one.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    return f;
}

float FontMetrics::advance(char16_t c) const {
    if (c < latin_.size()) return latin_[c];
    // Characters beyond latin_ are measured on first use and remembered, including those that get
    // width 0 for lack of an advance.
    auto it = other_.constFind(c);
    if (it != other_.constEnd()) return *it;
    const QList<quint32> glyphs = raw_.glyphIndexesForString(QString(QChar(c)));
    const QList<QPointF> advances =
        raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    const float em = advances.isEmpty() ? 0.0f : float(advances.first().x() / kRawPixelSize);
    other_.insert(c, em);
    return em;
}

double FontMetrics::charWidth(char16_t c, double pointSize) const {
    return advance(c) * pointSize * kMmPerPt;
}

double FontMetrics::width(QStringView text, double pointSize) const {
    // Summed in em units and scaled once at the end: two characters of 0.5 em at 10 pt are 10 pt,
    // about 3.53 mm.
    float em = 0.0f;
    for (QChar c : text) em += advance(c.unicode());
    return em * pointSize * kMmPerPt;
}

}  // namespace desossa::report
