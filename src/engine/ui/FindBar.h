#pragma once

#include <QFrame>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace desossa::ui {

class PageTextSearch;
class ReportViewer;

// The find bar of the preview: a text box searched as it is typed through the viewer's pages
// (case and accents ignored), next and previous (Enter, Shift+Enter), how many were found
// ("3 de 41") and a close button. Esc in the box closes the bar.
class FindBar : public QFrame {
    Q_OBJECT

public:
    explicit FindBar(ReportViewer* viewer, QWidget* parent = nullptr);
    ~FindBar() override;

    // Shows the bar with the focus in its box, the text selected.
    void open();
    // Hides the bar and the marks on the pages.
    void close();
    void findNext();
    void findPrevious();

    PageTextSearch* search() const { return search_; }
    QLineEdit* edit() const { return edit_; }
    // "3 de 41", "Nenhuma ocorrência", ...
    QString countText() const;

signals:
    // The bar closed; the host puts the focus back where it belongs.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount();
    bool isWindowShortcut(const QKeyEvent& key) const;

    ReportViewer* viewer_;
    PageTextSearch* search_;
    QLineEdit* edit_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* count_;
    QToolButton* close_;
};

}  // namespace desossa::ui
