#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

#include <functional>

// The stack of pages of the window. A pushed page may hand back a result when it is
// popped; the result reaches the opener only while the opener still exists.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const QVariant &result)>;

    explicit PageStack(QWidget *parent = nullptr);

    // The stack that holds `widget`, or null.
    static PageStack *of(const QWidget *widget);

    void push(QWidget *page, QObject *opener = nullptr, ResultHandler onResult = {});
    // Removes the top page (never the last one) and hands `result` to its opener.
    bool pop(const QVariant &result = {});
    // Puts `page` in place of the top page; the replaced page is deleted.
    void replace(QWidget *page);
    // Drops every page and shows `page` alone.
    void resetTo(QWidget *page);

    QWidget *top() const { return currentWidget(); }
    int depth() const { return count(); }

Q_SIGNALS:
    void pageChanged(QWidget *top);

private:
    struct Pending {
        QPointer<QWidget> page;
        QPointer<QObject> opener;
        bool hasOpener = false;
        ResultHandler onResult;
    };
    QList<Pending> m_pending;
};
