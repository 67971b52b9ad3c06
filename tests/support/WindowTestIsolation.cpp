#include "TestIsolation.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The application's look as a test found it: the style (a theme switch
// sets another) and the style sheet.
class WindowTestIsolation : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_style = QApplication::style()->name();
        m_styleSheet = qApp->styleSheet();
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        if (qApp->styleSheet() != m_styleSheet)
            qApp->setStyleSheet(m_styleSheet);
        if (QApplication::style()->name() != m_style)
            QApplication::setStyle(m_style);
    }

private:
    QString m_style;
    QString m_styleSheet;
};

} // namespace

void InstallWindowTestIsolation()
{
    testing::UnitTest::GetInstance()->listeners().Append(new WindowTestIsolation);
}
