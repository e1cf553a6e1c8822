/*
 * Shows a source picture and its converted result in one view, inside a dialog with a row of
 * controls above and a line of text below. The controls call the view directly. The view's signals
 * come back here to refresh the zoom text, while its requests for a neighbouring file are passed
 * on as signals of the window. showPair() empties the view, sets the texts and then moves the new
 * pictures in; closing the dialog empties it again and saves its geometry.
 */
#include "CompareWindow.h"

#include "ComparePair.h"
#include "CompareView.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// Saving and restoring have to use the same name, or the stored geometry is not found again.
const QString kGeometryName = QStringLiteral("CompareWindow");

// The window's least width is the row of controls: the choices need not be as
// wide as the style makes other combo boxes.
void narrow(QComboBox *box)
{
    box->setStyleSheet(QStringLiteral("QComboBox { min-width: 0px; padding-left: 4px; padding-right: 18px }"));
}

QPushButton *toolButton(const QString &text, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("PushButton"));
    button->setToolTip(toolTip);
    // Push buttons in a QDialog are auto-default, so Enter would otherwise press one of them.
    button->setAutoDefault(false);
    // A click leaves the keyboard focus on the view, where the constructor puts it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CompareWindow::CompareWindow(QWidget *parent)
    : QDialog(parent)
    , m_pView(new CompareView(this))
    , m_pTitle(new QLabel(this))
    , m_pInfo(new QLabel(this))
    , m_pZoom(new QLabel(this))
    , m_pLayout(new QComboBox(this))
    , m_pBackground(new QComboBox(this))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(tr("Compare"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // A long file name is elided by the window title, never widens the window.
    m_pTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pInfo->setWordWrap(true);
    m_pInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(createControls());
    // The stretch of 1 gives the view the height that the controls and the text do not need.
    layout->addWidget(m_pView, 1);
    layout->addWidget(m_pInfo);

    connect(m_pView, &CompareView::previousRequested, this, &CompareWindow::previousRequested);
    connect(m_pView, &CompareView::nextRequested, this, &CompareWindow::nextRequested);
    // The zoom label has no text until this signal first arrives.
    connect(m_pView, &CompareView::zoomChanged, this, &CompareWindow::updateZoomText);
    // A hidden window keeps no pictures.
    connect(this, &QDialog::finished, this, &CompareWindow::clear);
    connect(this, &QDialog::finished, this, [this] { QMWidgets::WindowGeometry::saveDialog(this, kGeometryName); });
    m_pView->setFocus();
    QMWidgets::WindowGeometry::restoreDialog(this, kGeometryName, QSize(900, 650));
}

// The returned row has no parent; the constructor's addLayout() takes it over. Items carry their
// enum value as data, so the handlers do not depend on the order of the choices.
QLayout *CompareWindow::createControls()
{
    m_pLayout->setObjectName(QStringLiteral("CompareLayout"));
    m_pLayout->addItem(tr("Split"), int(CompareView::Layout::Split));
    m_pLayout->addItem(tr("Side by side"), int(CompareView::Layout::SideBySide));
    m_pLayout->setFocusPolicy(Qt::NoFocus);
    narrow(m_pLayout);
    // activated comes for a choice by the user, not for setCurrentIndex() in code. That lets
    // setBackground() move its box without starting its own handler again.
    connect(m_pLayout, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        m_pView->setLayoutMode(CompareView::Layout(m_pLayout->currentData().toInt()));
    });

    m_pBackground->setObjectName(QStringLiteral("CompareBackground"));
    m_pBackground->addItem(tr("Checkerboard"), int(CompareView::Background::Checkerboard));
    m_pBackground->addItem(tr("Black"), int(CompareView::Background::Black));
    m_pBackground->addItem(tr("White"), int(CompareView::Background::White));
    m_pBackground->setToolTip(tr("Background behind transparent areas"));
    m_pBackground->setFocusPolicy(Qt::NoFocus);
    narrow(m_pBackground);
    connect(m_pBackground, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { setBackground(CompareView::Background(m_pBackground->currentData().toInt())); });

    QPushButton *fit = toolButton(tr("Fit"), tr("Fit the picture into the window (0)"), this);
    QPushButton *actual = toolButton(tr("100 %"), tr("One picture pixel on one screen pixel (1)"), this);
    QPushButton *out = toolButton(QStringLiteral("\u2212"), tr("Zoom out (-)"), this);
    QPushButton *in = toolButton(QStringLiteral("+"), tr("Zoom in (+)"), this);
    connect(fit, &QPushButton::clicked, m_pView, &CompareView::zoomToFit);
    connect(actual, &QPushButton::clicked, m_pView, &CompareView::zoomTo100);
    connect(out, &QPushButton::clicked, m_pView, &CompareView::zoomOut);
    connect(in, &QPushButton::clicked, m_pView, &CompareView::zoomIn);
    // Room for four digits is kept free, so the buttons do not shift as the number grows or
    // shrinks.
    m_pZoom->setMinimumWidth(m_pZoom->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")));
    m_pZoom->setAlignment(Qt::AlignCenter);

    auto *row = new QHBoxLayout;
    row->addWidget(m_pTitle, 1);
    row->addWidget(m_pLayout);
    row->addWidget(fit);
    row->addWidget(actual);
    row->addWidget(out);
    row->addWidget(m_pZoom);
    row->addWidget(in);
    row->addWidget(m_pBackground);
    return row;
}

void CompareWindow::showPair(ComparePair &&pair)
{
    // The old pictures go first, so they are not shown under the new title.
    clear();
    m_pTitle->setText(pair.title);
    m_pTitle->setToolTip(pair.title);
    setWindowTitle(tr("Compare: %1").arg(pair.title));
    m_pInfo->setText(pair.info);
    m_pView->setSideNames(tr("Source"), pair.resultName);
    m_pView->setMessage(pair.message);
    // QImage shares its pixels between copies. Leaving null images in the pair means that a later
    // clear() is not defeated by a copy the caller still holds.
    m_pView->setImages(std::exchange(pair.source, QImage()), std::exchange(pair.result, QImage()));
}

void CompareWindow::clear()
{
    // The title, the info text and the message stay as they are until the next showPair().
    m_pView->setImages(QImage(), QImage());
}

CompareView *CompareWindow::view() const
{
    return m_pView;
}

void CompareWindow::setBackground(CompareView::Background background)
{
    // findData() gives -1 for a value without an item, which would leave the box showing no
    // choice.
    m_pBackground->setCurrentIndex(m_pBackground->findData(int(background)));
    m_pView->setBackground(background);
}

void CompareWindow::updateZoomText()
{
    // The factor is rounded to whole percent: 0.125 gives 12.5 and is shown as 13 %. QLocale may
    // add a group separator from 1000 on.
    m_pZoom->setText(QLocale().toString(int(std::lround(m_pView->zoom() * 100))) + QStringLiteral(" %"));
}
