#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

// How the main window's windowed look grows past its smallest size: each place drawn or laid out
// for 1022 x 682 keeps its size and follows the edges it is anchored to, or stretches with the
// window. The skin's background and the controls over it grow by the same rule, so that every
// control still stands on the part of the background drawn for it.
class WindowGrowth {
public:
    static constexpr QSize Smallest{1022, 682};

    // A client area smaller than the smallest grows by nothing.
    explicit WindowGrowth(QSize client)
        : m_dx(std::max(client.width() - Smallest.width(), 0)),
          m_dy(std::max(client.height() - Smallest.height(), 0)) {}

    int Dx() const { return m_dx; }
    int Dy() const { return m_dy; }

    QRect AtRight(const QRect& r) const { return r.translated(m_dx, 0); }
    QRect AtBottom(const QRect& r) const { return r.translated(0, m_dy); }
    QRect AtBottomRight(const QRect& r) const { return r.translated(m_dx, m_dy); }
    QPoint AtBottom(QPoint p) const { return p + QPoint(0, m_dy); }
    QPoint AtRight(QPoint p) const { return p + QPoint(m_dx, 0); }
    QPoint AtBottomRight(QPoint p) const { return p + QPoint(m_dx, m_dy); }
    QRect Wider(const QRect& r) const { return r.adjusted(0, 0, m_dx, 0); }
    QRect WiderAtBottom(const QRect& r) const { return r.adjusted(0, m_dy, m_dx, m_dy); }
    QRect TallerAtRight(const QRect& r) const { return r.adjusted(m_dx, 0, m_dx, m_dy); }
    QRect Stretched(const QRect& r) const { return r.adjusted(0, 0, m_dx, m_dy); }

private:
    int m_dx;
    int m_dy;
};
