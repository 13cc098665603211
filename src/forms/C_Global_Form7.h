#pragma once

#include <QDialog>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QMenu;
class QToolBar;

namespace desossa {

class DataSource;

// How a provider may use a field when it writes update statements for a data set.
enum TProviderFlag : unsigned {
    pfInUpdate = 0x1,  // written by update statements
    pfInWhere = 0x2,   // may locate the row in the WHERE clause
    pfInKey = 0x4,     // part of the row's key
    pfHidden = 0x8,
};
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderFlags)

// One field of a data set as a provider sees it.
struct TField {
    QString FieldName;
    TProviderFlags ProviderFlags = {pfInUpdate, pfInWhere};  // the platform's default
    bool Required = false;
};

// The update settings of a data set's fields, in field order. The in-memory data set is
// read-only, so these live beside it rather than in it.
class TDataSetFields {
public:
    TDataSetFields() = default;
    // One field per column of `source`, with the default flags, not required.
    explicit TDataSetFields(const DataSource& source, const QString& name = {});

    // Adds a field at the end; a name already there (ignoring case) throws ModuleError.
    void Add(const QString& fieldName, TProviderFlags flags = {pfInUpdate, pfInWhere},
             bool required = false);

    QString Name;  // the data set's name, for messages

    int Count() const { return fields_.size(); }
    TField& Fields(int index) { return fields_[index]; }
    const TField& Fields(int index) const { return fields_.at(index); }
    // Case-insensitive, as field lookups are; nullptr when there is no such field.
    TField* FindField(const QString& fieldName);
    // Throws ModuleError "Campo '<name>' não encontrado" when there is no such field.
    TField& FieldByName(const QString& fieldName);

private:
    QList<TField> fields_;
};

// The root of the module's windows: a fixed, screen-centred frame with a white tool-bar strip on
// top, and Enter moving to the next control (in a data grid: to the next column).
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);
    ~TCF_Global_Form7() override;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QWidget* Template_Separator1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // The area below the tool-bar strip, where derived windows put their controls.
    QWidget* clientArea() const { return clientArea_; }

    // Sees every character typed in the window before the focused control does. Clearing `Key`
    // (QChar()) keeps it from the control; another character replaces it.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);

    // Sets the flags of the named fields exactly and clears their Required. An unknown name
    // throws; the names before it stay changed.
    void SetFlagField(TDataSetFields& DataSet, const QStringList& Field, TProviderFlags Flags);
    // Key fields (exact, case-sensitive names) get {pfInUpdate, pfInWhere, pfInKey}; every other
    // field loses pfInWhere. An empty list changes nothing.
    void SetFlagKey(TDataSetFields& DataSet, const QStringList& Keys);

    // The window's pop-up menu: shown on right click, its shortcuts active in the window.
    // nullptr detaches it.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return popupMenu_; }

protected:
    // Puts a tool-bar item after the ones already added (before Panel_Separator_1).
    QAction* insertToolBarWidget(QWidget* widget);
    // A divider: a vertical rule centred in `width` pixels.
    QFrame* insertToolBarDivider(const QString& name, int width);
    // Makes the tool bar at least `height` pixels high (30 as designed); the strip around it
    // grows by as much, and the client area moves down.
    void fitToolBarHeight(int height);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleKeyPress(QWidget* receiver, QKeyEvent* event);

    QWidget* clientArea_;
    QAction* panelSeparatorAction_;
    QMenu* popupMenu_ = nullptr;
    bool centred_ = false;
    int toolBarHeight_ = 30;  // in pixels
    bool replacing_ = false;  // a replaced character is on its way to the control
};

}  // namespace desossa
