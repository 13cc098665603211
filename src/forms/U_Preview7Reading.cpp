// The preview window's reading aids: the find bar, the thumbnails, the zoom the wheel chooses,
// and the page box and zoom list sized to what they show.

#include "controls/NumEdit.h"
#include "engine/core/ModuleError.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ThumbnailPanel.h"
#include "forms/EventHandler.h"
#include "forms/PageBox.h"
#include "forms/U_Preview7.h"
#include "forms/ZoomChoices.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace desossa {

namespace {
// The page box and the zoom list as the window describes them, in pixels; they grow from there
// when what they show needs more room with this platform's fonts.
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
        if (const auto page = PageBox::roomFor(text, ppViewer1->isGenerating())) fitPageBox(*page);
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
    const int largest = PageBox::largest(ppViewer1->pageCount(), typed, NumEdit1->Value());
    const int text =
        PageBox::textWidth(largest, QFontMetrics(NumEdit1->font()), NumEdit1->locale());
    const int width =
        PageBox::width(text, NumEdit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    if (width == NumEdit1->width()) return;
    NumEdit1->setFixedWidth(width);
    Panel2->setFixedWidth(kPageGroupWidth + width - PageBox::kDesignedWidth);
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
    const ZoomChoices::Zoom zoom{ppViewer1->zoomSetting(), ppViewer1->zoomPercentage()};
    // A step between the list's items: shown, but not an item of the list.
    if (zoom.fit == ZoomChoices::Fit::Percentage)
        AdrockComboBox1->setPlaceholderText(ZoomChoices::textOf(zoom.percent));
    const int index = ZoomChoices::indexOf(zoom, AdrockComboBox1->currentIndex());
    const QSignalBlocker blocker(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(index);
}

}  // namespace desossa
