/*
 * Inline builders for the QPainterPath shapes used as emblem and item outlines: closed polygons,
 * circles, ellipses, rounded rectangles and open polylines. A stroker turns a centre line into a
 * fillable outline, and a union merges several parts into one shape.
 */
#pragma once

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <initializer_list>

namespace tessel::datagen {

// Small builders for the outlines of the emblems and item pictures.

inline QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Closing the subpath makes a stroke of this path also draw the edge back to the first point.
    path.closeSubpath();
    return path;
}

inline QPainterPath circle(double x, double y, double r) {
    QPainterPath path;
    path.addEllipse(QPointF(x, y), r, r);
    return path;
}

// Here x and y are the top-left corner of the bounding box, whereas circle takes its centre.
inline QPainterPath ellipse(double x, double y, double w, double h) {
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

inline QPainterPath roundedRect(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// The outline of a line drawn with round ends.
inline QPainterPath stroke(const QPainterPath& centre, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre);
}

inline QPainterPath line(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    // The first point starts the path with moveTo; an empty list gives an empty path.
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    return path;
}

inline QPainterPath unite(std::initializer_list<QPainterPath> parts) {
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (const QPainterPath& part : parts)
        result = result.united(part);
    // simplified merges the overlapping parts into one outline with no inner edges.
    return result.simplified();
}

} // namespace tessel::datagen
