#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Where a drop-down's open list lies on the layer it is drawn on (the screen), so that it shows whole and
// above everything there, wherever the form around the field has scrolled or moved: below the field when
// it fits there, else above the field when it fits there, else on the side with more room, moved as far
// into the layer as it needs. The list is as wide as the field. The place follows every move and
// resize of the field, of the items between it and the layer, and of the layer.
class DropDownPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QQuickItem *layer READ layer WRITE setLayer NOTIFY layerChanged)
    Q_PROPERTY(double listHeight READ listHeight WRITE setListHeight NOTIFY listHeightChanged)
    Q_PROPERTY(double x READ x NOTIFY placed)
    Q_PROPERTY(double y READ y NOTIFY placed)
    Q_PROPERTY(double width READ width NOTIFY placed)
    Q_PROPERTY(bool above READ isAbove NOTIFY placed)
public:
    explicit DropDownPlacement(QObject *parent = nullptr);

    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);
    QQuickItem *layer() const { return m_layer; }
    void setLayer(QQuickItem *layer);
    double listHeight() const { return m_listHeight; }
    void setListHeight(double height);

    // The list's box in the layer's coordinates.
    double x() const { return m_box.x(); }
    double y() const { return m_box.y(); }
    double width() const { return m_box.width(); }
    // Whether the list opens above the field.
    bool isAbove() const { return m_above; }

    // The list's top in a layer of layerHeight for a field from fieldTop to fieldBottom; above tells
    // whether that is above the field.
    static double listTop(double fieldTop, double fieldBottom, double listHeight, double layerHeight, bool *above = nullptr);

signals:
    void fieldChanged();
    void layerChanged();
    void listHeightChanged();
    void placed();

private:
    void watch();
    void place();

    QPointer<QQuickItem> m_field;
    QPointer<QQuickItem> m_layer;
    double m_listHeight = 0;
    QRectF m_box;
    bool m_above = false;
    QList<QMetaObject::Connection> m_watches;
};
