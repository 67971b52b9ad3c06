#pragma once

#include <QtGlobal>

#include <array>

// The calculation messages of a layer or a structure: the numbers 0 to 29,
// number n being bit n mod 8 of byte n div 8. Numbers above 29 (and below 0)
// are never held, so including one changes nothing.
class CalcMessageSet {
public:
    static constexpr int MaxNumber = 29;

    void Clear() { m_bytes.fill(0); }
    void Include(int n)
    {
        if (n >= 0 && n <= MaxNumber)
            m_bytes[size_t(n / 8)] |= quint8(1u << (n % 8));
    }
    bool Contains(int n) const
    {
        return n >= 0 && n <= MaxNumber && (m_bytes[size_t(n / 8)] & (1u << (n % 8))) != 0;
    }
    bool IsEmpty() const { return m_bytes == std::array<quint8, 4>{}; }
    bool NotEmpty() const { return !IsEmpty(); }
    CalcMessageSet &operator|=(const CalcMessageSet &other)
    {
        for (size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] |= other.m_bytes[i];
        return *this;
    }
    friend CalcMessageSet operator|(CalcMessageSet a, const CalcMessageSet &b) { return a |= b; }
    friend bool operator==(const CalcMessageSet &, const CalcMessageSet &) = default;

    // The four bytes as they stand in memory, low numbers first.
    const std::array<quint8, 4> &Bytes() const { return m_bytes; }

private:
    std::array<quint8, 4> m_bytes{};
};
