#pragma once

#include <QLocale>

#include <clocale>
#include <string>

// Puts Qt's default locale and the C library's locale to Hungarian, where the
// decimal separator is ",", for the lifetime of the object.
class HungarianLocale {
public:
    HungarianLocale() : m_qt(QLocale())
    {
        const char *c = std::setlocale(LC_ALL, nullptr);
        m_c = c ? c : "C";
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_cActive = std::setlocale(LC_ALL, "hu_HU.UTF-8") != nullptr;
    }
    ~HungarianLocale()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        QLocale::setDefault(m_qt);
    }
    HungarianLocale(const HungarianLocale &) = delete;
    HungarianLocale &operator=(const HungarianLocale &) = delete;

    // False where the machine lacks hu_HU.UTF-8; Qt's locale is set anyway.
    bool CLocaleActive() const { return m_cActive; }

private:
    QLocale m_qt;
    std::string m_c;
    bool m_cActive = false;
};
