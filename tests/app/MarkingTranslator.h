#pragma once
// While installed, it answers before every other catalogue: each text that Qt or the program
// asks to have translated comes back as "⟦n⟧" and its source text, n numbering the key it was
// asked for. A walk over the texts shown then tells which of them were meant to be translated
// and under which context, whatever arg() or a shortcut added to them afterwards.
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

#include <set>
#include <tuple>
#include <vector>

struct TranslationKey {
    QString context;
    QString source;
    QString disambiguation;
    bool operator<(const TranslationKey& other) const
    {
        return std::tie(context, source, disambiguation) <
               std::tie(other.context, other.source, other.disambiguation);
    }
};

class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }

    // Called from the file dialog's own threads too.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override
    {
        const QMutexLocker lock(&mutex_);
        keys_.push_back({QString::fromUtf8(context), QString::fromUtf8(source),
                         QString::fromUtf8(disambiguation ? disambiguation : "")});
        return QStringLiteral("\u27E6%1\u27E7").arg(keys_.size() - 1) + QString::fromUtf8(source);
    }

    // The keys whose marks appear in the texts.
    std::set<TranslationKey> keysShownIn(const QStringList& texts) const
    {
        static const QRegularExpression mark(QStringLiteral("\u27E6(\\d+)\u27E7"));
        const QMutexLocker lock(&mutex_);
        std::set<TranslationKey> shown;
        for (const QString& text : texts) {
            for (auto it = mark.globalMatch(text); it.hasNext();)
                shown.insert(keys_.at(it.next().captured(1).toULongLong()));
        }
        return shown;
    }

private:
    mutable QMutex mutex_;
    mutable std::vector<TranslationKey> keys_;
};
