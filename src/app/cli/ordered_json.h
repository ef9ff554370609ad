#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace tessel::cli {

// A JSON object whose keys stay in the order they were added (QJsonObject
// sorts them), so the tool's output reads in the documented order.
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value);
    // A member whose value is already JSON text.
    OrderedJsonObject& addRaw(const QString& key, const QByteArray& json);
    QByteArray toJson() const { return "{" + members_ + "}"; }

private:
    QByteArray members_;
};

// A value in compact JSON, strings escaped.
QByteArray compactJson(const QJsonValue& value);

} // namespace tessel::cli
