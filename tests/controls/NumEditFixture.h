#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

#include "controls/NumEdit.h"

namespace desossa::test {

// A comma-decimal and a dot-decimal locale; every behaviour is checked in both.
struct LocaleParam {
    const char* name;
    QLocale locale;
};

inline void PrintTo(const LocaleParam& param, std::ostream* os) {
    *os << param.name;
}

inline std::vector<LocaleParam> bothLocales() {
    return {{"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)},
            {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)}};
}

inline std::string localeName(const testing::TestParamInfo<LocaleParam>& info) {
    return info.param.name;
}

// Case tables are written with a comma as decimal and a dot as thousands separator; this puts
// the locale's separators in their place.
inline QString localised(const char* text, const QLocale& locale) {
    QString out;
    for (const QChar c : QString::fromUtf8(text)) {
        if (c == QLatin1Char(','))
            out += locale.decimalPoint();
        else if (c == QLatin1Char('.'))
            out += locale.groupSeparator();
        else
            out += c;
    }
    return out;
}

// A shown, active window holding the numeric box and a plain edit to move the focus to.
class NumEditWindow {
public:
    explicit NumEditWindow(const QLocale& locale) {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        edit = new TNumEdit(window_.get());
        edit->setObjectName(QStringLiteral("NumEdit1"));
        edit->setLocale(locale);
        edit->setFixedWidth(240);
        other = new QLineEdit(window_.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        beeps = std::make_unique<QSignalSpy>(edit, &TNumEdit::beeped);
        window_->show();
        window_->activateWindow();
        active = QTest::qWaitForWindowActive(window_.get());
    }

    QWidget* window() const { return window_.get(); }

    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<QSignalSpy> beeps;
    bool active = false;

private:
    std::unique_ptr<QWidget> window_;
};

}  // namespace desossa::test
