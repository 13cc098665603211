/*
 * Looks up the controls of a preview form once, at construction, and gives them to the tests as
 * typed pointers, so a test can click, type and read without lookups of its own. Each member
 * carries the same name as the object it points to. The struct owns nothing: it has to be built
 * after the form and is of use only while the form and its controls live.
 */
#pragma once

#include "controls/NumEdit.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/ThumbnailPanel.h"
#include "support/Named.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace desossa::test {

// The preview window's controls, found by their names.
struct PreviewParts {
    // The lookups run here and are not repeated, so the form must have created its children by
    // now. Members are initialised in the order of their declaration, which this list follows: a
    // new control needs a field and an entry at the same place.
    explicit PreviewParts(const QObject* form)
        : ToolBar1(named<QToolBar>(form, "ToolBar1")),
          B_Sair(named<QToolButton>(form, "B_Sair")),
          B_Imprime(named<QToolButton>(form, "B_Imprime")),
          B_Exporta(named<QToolButton>(form, "B_Exporta")),
          B_Localiza(named<QToolButton>(form, "B_Localiza")),
          B_Miniaturas(named<QToolButton>(form, "B_Miniaturas")),
          Panel2(named<QFrame>(form, "Panel2")),
          Label2(named<QLabel>(form, "Label2")),
          Label3(named<QLabel>(form, "Label3")),
          SpeedButton3(named<QToolButton>(form, "SpeedButton3")),
          SpeedButton4(named<QToolButton>(form, "SpeedButton4")),
          SpeedButton5(named<QToolButton>(form, "SpeedButton5")),
          SpeedButton6(named<QToolButton>(form, "SpeedButton6")),
          NumEdit1(named<TNumEdit>(form, "NumEdit1")),
          AdrockComboBox1(named<QComboBox>(form, "AdrockComboBox1")),
          ppViewer1(named<ui::ReportViewer>(form, "ppViewer1")),
          L_Status(named<QLabel>(form, "L_Status")),
          BarraLocalizar(named<ui::FindBar>(form, "BarraLocalizar")),
          PainelMiniaturas(named<ui::ThumbnailPanel>(form, "PainelMiniaturas")),
          PopupMenu1(named<QMenu>(form, "PopupMenu1")),
          Exporta1(named<QAction>(form, "Exporta1")),
          Zoom1(named<QAction>(form, "Zoom1")),
          Sair1(named<QAction>(form, "Sair1")),
          Miniaturas1(named<QAction>(form, "Miniaturas1")) {}

    // The pointers lead to non-const objects even in a `const PreviewParts`, so a test may hold
    // the struct as const and still click.
    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Exporta;
    QToolButton* B_Localiza;
    QToolButton* B_Miniaturas;
    QFrame* Panel2;
    QLabel* Label2;
    QLabel* Label3;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    TNumEdit* NumEdit1;
    QComboBox* AdrockComboBox1;
    ui::ReportViewer* ppViewer1;
    QLabel* L_Status;
    ui::FindBar* BarraLocalizar;
    ui::ThumbnailPanel* PainelMiniaturas;
    QMenu* PopupMenu1;
    // Menu commands are actions, not widgets: a test triggers them and reads their shortcut or
    // check mark.
    QAction* Exporta1;
    QAction* Zoom1;
    QAction* Sair1;
    QAction* Miniaturas1;
};

}  // namespace desossa::test
