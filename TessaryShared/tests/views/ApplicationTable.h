// A stand-in for the application's string table in framework tests: the
// titles the application supplies (colour names, hierarchy levels) under their
// keys, installed while it lives.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace WidgetTesting {

class ApplicationTable final : public QTranslator {
public:
    ApplicationTable(std::initializer_list<std::pair<const std::string, QString>> entries) : entries_(entries)
    {
        QCoreApplication::installTranslator(this);
    }
    ~ApplicationTable() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *key, const char *, int) const override
    {
        if (std::string_view(context) != "Tessary")
            return {};
        const auto found = entries_.find(key);
        return found == entries_.end() ? QString() : found->second;
    }

private:
    std::map<std::string, QString> entries_;
};

} // namespace WidgetTesting
