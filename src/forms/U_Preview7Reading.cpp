// The preview window's reading aids: the find bar, the thumbnails, the zoom the wheel chooses,
// and the page box and zoom list sized to what they show.

#include "controls/NumEdit.h"
#include "engine/core/ModuleError.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ThumbnailPanel.h"
#include "forms/EventHandler.h"
#include "forms/U_Preview7.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace desossa {

namespace {
// The page box and the zoom list as the window describes them, in pixels; they grow from there
// when what they show needs more room with this platform's fonts.
constexpr int kPageBoxWidth = 34;
constexpr int kPageGroupWidth = 155;
constexpr int kZoomListWidth = 124;
constexpr int kZoomGroupWidth = 138;
}  // namespace

QWidget* TCF_Preview7::buildReadingArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("AreaLeitura"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PainelMiniaturas = new ui::ThumbnailPanel(ppViewer1, area);
    PainelMiniaturas->setObjectName(QStringLiteral("PainelMiniaturas"));
    PainelMiniaturas->hide();
    row->addWidget(PainelMiniaturas);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BarraLocalizar = new ui::FindBar(ppViewer1, area);
    BarraLocalizar->setObjectName(QStringLiteral("BarraLocalizar"));
    column->addWidget(BarraLocalizar);
    column->addWidget(ppViewer1, 1);
    row->addLayout(column, 1);

    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { runHandler(this, [&] { B_LocalizaClick(B_Localiza); }); });
    connect(B_Miniaturas, &QToolButton::clicked, this,
            [this] { runHandler(this, [&] { B_MiniaturasClick(B_Miniaturas); }); });
    connect(BarraLocalizar, &ui::FindBar::closed, this,
            [this] { NumEdit1->setFocus(Qt::OtherFocusReason); });
    connect(ppViewer1, &ui::ReportViewer::pagesGenerated, this, [this] { fitPageBox(); });
    connect(ppViewer1, &ui::ReportViewer::generationFinished, this, [this] { fitPageBox(); });
    // While pages are being made the box takes any page the report could reach (shown once it
    // exists), not only as many digits as the pages made so far have.
    connect(NumEdit1, &TNumEdit::needRoom, this, [this](QObject*, const QString& text) {
        if (!ppViewer1->isGenerating()) return;
        bool ok = false;
        const int page = text.toInt(&ok);
        if (ok && page > 0) fitPageBox(page);
    });
    connect(ppViewer1, &ui::ReportViewer::zoomChanged, this, [this] { showZoom(); });
    // A fault after page 1: the pages made stay, the message says why the rest is missing.
    connect(ppViewer1, &ui::ReportViewer::generationFailed, this, [this](const QString& message) {
        runHandler(this, [&] { throw ModuleError(message); });
    });
    return area;
}

void TCF_Preview7::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Closing the window ends the report's generation; minimising does not.
    if (!event->spontaneous()) ppViewer1->stopGeneration();
}

void TCF_Preview7::B_LocalizaClick(QObject*) {
    BarraLocalizar->open();
}

void TCF_Preview7::LocalizarProxima1Click(QObject*) {
    BarraLocalizar->findNext();
}

void TCF_Preview7::LocalizarAnterior1Click(QObject*) {
    BarraLocalizar->findPrevious();
}

void TCF_Preview7::B_MiniaturasClick(QObject*) {
    const bool show = PainelMiniaturas->isHidden();
    PainelMiniaturas->setVisible(show);
    B_Miniaturas->setChecked(show);
    Miniaturas1->setChecked(show);
}

void TCF_Preview7::fitPageBox(int typed) {
    // Room for every page number of the report, typed (plain digits) or shown (grouped), and
    // for the number the box holds.
    const long double held = std::clamp(NumEdit1->Value(), 0.0L, static_cast<long double>(INT_MAX));
    const int largest = std::max({1, ppViewer1->pageCount(), typed, int(held)});
    const QFontMetrics metrics(NumEdit1->font());
    QChar widest = QLatin1Char('0');
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    QString shown = NumEdit1->locale().toString(qlonglong(largest));
    int digits = 0;
    for (QChar& c : shown) {
        if (c.isDigit()) {
            c = widest;
            ++digits;
        }
    }
    const int text = std::max(metrics.horizontalAdvance(shown),
                              metrics.horizontalAdvance(QString(digits, widest)));
    // The box's frame, its text margins and the caret (as the box measures what fits).
    const int frame = 2 * NumEdit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 2 + 1;
    const int width = std::max(kPageBoxWidth, text + frame + 2);
    if (width == NumEdit1->width()) return;
    NumEdit1->setFixedWidth(width);
    Panel2->setFixedWidth(kPageGroupWidth + width - kPageBoxWidth);
}

void TCF_Preview7::fitZoomList() {
    // A zoom between the items (the wheel's) is shown as the list's placeholder, which the style
    // greys like a disabled list's text: here it is the zoom in force, in ordinary text.
    QPalette palette = AdrockComboBox1->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::PlaceholderText,
                         palette.color(group, QPalette::ButtonText));
    AdrockComboBox1->setPalette(palette);
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int width = std::max(kZoomListWidth, AdrockComboBox1->sizeHint().width());
    AdrockComboBox1->setFixedWidth(width);
    Panel3->setFixedWidth(kZoomGroupWidth + width - kZoomListWidth);
}

void TCF_Preview7::showZoom() {
    using Zoom = ui::ReportViewer::ZoomSetting;
    int index = -1;
    switch (ppViewer1->zoomSetting()) {
        case Zoom::PageWidth:
            index = 0;
            break;
        case Zoom::WholePage:
            index = 1;
            break;
        case Zoom::Percentage: {
            const QString text = QStringLiteral("%1%").arg(ppViewer1->zoomPercentage());
            // "Tamanho Normal" and "100%" are the same zoom: keep the one chosen.
            if (ppViewer1->zoomPercentage() == 100 && AdrockComboBox1->currentIndex() == 2)
                index = 2;
            else
                index = AdrockComboBox1->findText(text);
            // A step between the list's items: shown, but not an item of the list.
            AdrockComboBox1->setPlaceholderText(text);
            break;
        }
    }
    const QSignalBlocker blocker(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(index);
}

}  // namespace desossa
