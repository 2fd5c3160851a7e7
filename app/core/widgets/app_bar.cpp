/*
 * Lays the page header out as one row: a back button that starts hidden, the title, and a nested
 * layout that addAction fills. The title text is kept only in its label, which setTitle and title
 * write and read.
 */
#include "widgets/app_bar.h"

#include "navigation/page_stack.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

AppBar::AppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"appBar"_s);
    // A QWidget subclass does not paint its style sheet background and border without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#appBar { background: white; border-bottom: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
    setFixedHeight(56);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);

    m_back = new QToolButton(this);
    m_back->setObjectName(u"btnAtras"_s);
    m_back->setText(QString(QChar(0x2190)));
    m_back->setToolTip(u"Regresar"_s);
    m_back->setAutoRaise(true);
    m_back->setStyleSheet(u"QToolButton { border: none; font-size: 22px; color: %1; padding: 6px; }"_s.arg(
        AppTheme::textoPrincipal().name()));
    m_back->hide();
    // backPressed goes out before the pop, so directly connected slots run first. When
    // PageStack::of finds no stack, the signal is the only effect.
    connect(m_back, &QToolButton::clicked, this, [this] {
        Q_EMIT backPressed();
        if (auto *stack = PageStack::of(this))
            stack->pop();
    });
    row->addWidget(m_back);

    m_title = new QLabel(title, this);
    m_title->setObjectName(u"appBarTitulo"_s);
    m_title->setFont(AppTheme::fuente(18, 700));
    m_title->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoPrincipal().name()));
    // The stretch of 1 gives the title the spare width, which pushes the actions to the right end.
    row->addWidget(m_title, 1);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    row->addLayout(m_actions);
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

void AppBar::addAction(QWidget *action)
{
    m_actions->addWidget(action);
}
