/*
 * Returns the whole dark theme as one constant Qt style sheet text, built from rules by widget
 * class, object name, sub-control and state. A class rule also matches subclasses, so the QFrame
 * colour reaches labels and list views until a later or heavier rule replaces it. A rule with an
 * object name outweighs a plain class rule wherever it stands: InfoLabel keeps its flat background
 * although the QLabel gradient comes later. The object names must match the setObjectName() calls
 * in the widget code, letter for letter; a renamed widget silently loses its look.
 */
#include "AppStyleSheet.h"

// Where two rules of equal weight set the same property, the later one wins:
// the order below is part of the look (labels take the QLabel gradient over
// the QFrame colour, the list view keeps the QFrame colour under its panel).
QString appStyleSheet()
{
    // Everything between the css delimiters is style sheet text, so a note inside it must be a CSS
    // comment, not a C++ one. State rules give just what differs: RunBatchButton:hover changes the
    // background and takes border, font and size from its base rule. States of equal weight follow
    // the order too: a selected tab under the mouse shows the hover gradient, because hover comes
    // after selected. On the first tab the text stays white even then, since first:selected names
    // two states and outweighs hover. Addresses beginning with a colon and slash are Qt resource
    // paths and must match the names in the resources.
    return QStringLiteral(R"css(
QLineEdit { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(80, 80, 80, 255), stop:0.4 rgba(133,133,135,255), stop:0.1 rgba(80, 80, 80, 255) ); border-radius: 5px; min-height:32px; border: 1px; color: white; border-color: white; border-style: inset; selection-background-color:white }

QFrame { background: rgb(51,51,51) }

QSlider { min-width: 170px }
QSlider:enabled { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(130, 130, 130), stop:0.5 rgb(80,80,80), stop:0.1 rgb(130, 130, 130) ) }

QTextEdit#ErrorsText { background: #0A0A0A; border: 1px solid gray; border-radius: 3px; font: 10px; color: #FFFFFF }

QPushButton#BatchPauseButton { color:white; min-height: 32px; border: 2px solid #8F8F8F; font: 16px; border-radius: 5px; padding: 1px 8px 1px 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(120, 120, 120), stop:0.5 rgb(0,0,0),stop:0 rgb(120, 120, 120) ) }
QPushButton#BatchPauseButton:hover { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(170, 170, 170), stop:0.5 rgb(20,20,20),stop:0 rgb(170, 170, 170) ) }
QPushButton#BatchPauseButton:disabled { color: gray; border-color: #555555; background: rgb(45, 45, 45) }
QPushButton#BatchStopButton { color:white; min-height: 32px; border: 2px solid #8F0000; font: 16px; border-radius: 5px; padding: 1px 8px 1px 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(150, 0, 150), stop:0.5 rgb(70,0,70),stop:0 rgb(150, 0, 150) ) }
QPushButton#BatchStopButton:hover { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(240, 0, 240), stop:0.5 rgb(80,0,80),stop:0 rgb(240, 0, 240) ) }

QTabBar { alignment: center }
QTabBar::tab { color: lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(50,50,50,220), stop:0.4 rgba(10, 10, 10, 220), stop:0.1 rgba(50,50,50,220) ); height: 32px; min-width: 78px; padding: 0px 12px; font: 12px; margin: 0px; border: 1px solid gray }
QTabBar::tab:selected { color: lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(120,120,120,220), stop:0.4 rgba(30, 30, 30, 220), stop:0.1 rgba(120,120,120,220) ) }
QTabBar::tab:hover { color: lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(140,140,140,220), stop:0.4 rgba(40, 40, 40, 220), stop:0.1 rgba(140,140,140,220) ) }
QTabBar::tab:first { margin-left: 0; border-top-left-radius: 15px; border-bottom-left-radius: 15px }
QTabBar::tab:last { border-top-right-radius: 15px; border-bottom-right-radius: 15px; margin-right: 0 }
QTabBar::tab:first:selected { color: white; border: 1px solid white }
QTabBar::tab:last:selected { color: white; border: 1px solid white }
QTabBar::tab:only-one { margin: 0 }
QTabBar::scroller { width: 50px }
QTabBar QToolButton::right-arrow { border-image: url(:/arrowright.png) 0 0 0 0; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(50,50,50,220), stop:0.4 rgba(10, 10, 10, 220), stop:0.1 rgba(50,50,50,220) ) }
QTabBar QToolButton::left-arrow { border-image: url(:/arrowleft.png) 0 0 0 0; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(50,50,50,220), stop:0.4 rgba(10, 10, 10, 220), stop:0.1 rgba(50,50,50,220) ) }

QCheckBox { spacing: 13px; color: white; font-size: 13px }
QCheckBox:disabled { color: gray }
QCheckBox::indicator, QGroupBox::indicator { border: 1px solid white; border-radius:6px }
QCheckBox::indicator:unchecked, QGroupBox::indicator:unchecked { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(31, 31, 33), stop:0.4 rgb(70,70,70) ) }
QCheckBox::indicator:unchecked:hover, QGroupBox::indicator:unchecked:hover { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(61, 61, 63), stop:0.4 rgb(70,70,70) ) }
QCheckBox::indicator:unchecked:pressed, QGroupBox::indicator:unchecked:pressed { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(31, 31, 33), stop:0.4 rgb(70,70,70) ) }
QCheckBox::indicator:checked, QGroupBox::indicator:checked { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(133,133,135), stop:0.4 rgb(31, 31, 33) ); border-image: url(:/CheckBox_ch_prs.png) 1 1 1 1 }
QCheckBox::indicator:checked:hover, QGroupBox::indicator:checked:hover { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(163,163,165), stop:0.4 rgb(61, 61, 63) ); border-image: url(:/CheckBox_ch_prs.png) 1 1 1 1 }
QCheckBox::indicator:checked:pressed, QGroupBox::indicator:checked:pressed { border: 1px solid lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(133,133,135), stop:0.4 rgb(31, 31, 33) ); border-image: url(:/CheckBox_ch_prs.png) 1 1 1 1 }
QGroupBox { font-size: 14px; min-height: 100px; color: white; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(31, 31, 33, 127), stop:0.5 rgba(70,70,70,127), stop:0 rgba(31, 31, 33, 127) ); border-radius: 5px; border: 1px ridge gray }

QPushButton#BrowseButton { min-height: 24px; max-height: 24px; min-width: 24px; max-width: 24px; color:white; border-image:url(:/BrowseButton.png) 0 0 0 0 }
QPushButton#BrowseButton:hover { border-image:url(:/BrowseButton_hvr.png) 0 0 0 0 }
QPushButton#BrowseButton:checked { border-image:url(:/BrowseButton_chk.png) 0 0 0 0 }
QPushButton#BrowseButton:checked:hover { border-image:url(:/BrowseButton_chk_hvr.png) 0 0 0 0 }
QPushButton#RunBatchButton { min-height: 33px; max-height: 33px; color:white; border: 1px solid green; font: 18px bold; border-radius: 4px; padding: 0px 5px 0px 5px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(0, 190, 0), stop:0.4 rgb(0,150,0),stop:0.1 rgb(0, 190, 0) ) }
QPushButton#RunBatchButton:hover { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(0, 220, 0), stop:0.4 rgb(0,180,0),stop:0.1 rgb(0, 220, 0) ) }
QPushButton#RunBatchButton:disabled { color: lightgray; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(70, 80, 70), stop:0.4 rgb(70,90,70),stop:0.1 rgb(70, 80, 70) ) }
QPushButton#ExportSettingsButton { min-height: 35px; min-width: 35px; max-height: 35px; max-width: 35px; color: white; border-image:url(:/exportsettingsbutton.png) 0 0 0 0 }
QPushButton#ExportSettingsButton:hover { border-image:url(:/exportsettingsbutton_hover.png) 0 0 0 0 }
QLabel#InfoLabel { color: white; min-height: 30px; max-height: 30px; border-radius: 0px; border: none; background: rgba(20, 20, 20, 170) }

QFrame#MenuBar { padding-bottom: 7px; border-image: url(:/backgroundbar.png) 0 0 0 0; border: none }

QLabel#DropArea { border-radius: 0px; border: none; background: qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(150,150,150), stop:1 rgb(40,40,40)) }

QPushButton#AppButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/AppButton.png) 0 0 0 0 }
QPushButton#AppButton:hover { border-image: url(:/AppButton_hover.png) 0 0 0 0 }
QPushButton#MoreAppsButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/MoreAppsButton.png) 0 0 0 0 }
QPushButton#MoreAppsButton:hover { border-image: url(:/MoreAppsButton_hover.png) 0 0 0 0 }
QPushButton#JoinButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/join.png) 0 0 0 0 }
QPushButton#JoinButton:hover { border-image: url(:/join_hover.png) 0 0 0 0 }
QPushButton#RateButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/RateButton.png) 0 0 0 0 }
QPushButton#RateButton:hover { border-image: url(:/RateButton_hover.png) 0 0 0 0 }
QPushButton#ShareButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/share.png) 0 0 0 0 }
QPushButton#ShareButton:hover { border-image: url(:/share_hover.png) 0 0 0 0 }
QPushButton#IntroButton { min-height: 35px; max-height: 35px; min-width: 55px; max-width: 55px; border-image: url(:/Help.png) 0 0 0 0 }
QPushButton#IntroButton:hover { border-image: url(:/Help_hover.png) 0 0 0 0 }
QPushButton#MoreButton { border-image: url(:/More.png) 0 0 0 0 }
QPushButton#MoreButton:hover { border-image: url(:/More_hover.png) 0 0 0 0 }

QFrame#MainPage { background: rgb(71,71,71); border: 2px ridge gray }

QListView { background-image: url(:/panelbackground.png); border: none; color: white; border: 1px ridge gray }

QLabel { color: white; background: qradialgradient(cx:0, cy:0, radius: 1, fx:0.1, fy:0.1, stop:0.7 rgb(80,80,80), stop:0 rgba( 55, 60, 60, 80), stop:1 rgba( 0,0,0,50)); padding: 2px }

QComboBox { min-width: 210px; color: white; background: qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(10,10,10), stop:1 rgb(80,80,80)); border-radius: 5px; border: 2px ridge #717171; margin-top: 0px; margin-bottom: 0px }
QComboBox::drop-down { background: none; subcontrol-origin: padding; subcontrol-position: top right; width: 15px; border: none }
QComboBox::down-arrow { width: 7px; height: 7px; image: url(:/spinbox_button2.png) }
QComboBox::down-arrow:on { top: 1px; left: 1px }
QComboBox::item { background: #232323 }
QComboBox::item:selected { background-color: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0.1 rgb(4,12,100), stop:0.1 rgb(0,0,155), stop:1 rgba(131,167,222,50)) }

QDialog { color: white; background: qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(10,10,10), stop:1 rgb(80,80,80)); border-radius: 2px; border: 2px ridge gray }

QMenu { color: white; background: qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(10,10,10), stop:1 rgb(80,80,80)); border-radius: 5px; border: 2px ridge gray }
QMenu::item { padding: 2px 25px 2px 20px; border: 1px transparent; margin: 2px }
QMenu:!active { background-image: url(background.png) }
QMenu::item:selected { background-color: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0.1 rgb(4,100,12), stop:0.1 rgb(0,120,0), stop:1 rgba(4,100,12)); border-radius: 5px }
QMenu::separator { height: 1px; background: lightgray; margin-left: 10px; margin-right: 5px }
QMenu::item:disabled { color: gray }
QMenu::indicator { color: white; width: 13px; height: 13px }

QPushButton#SearchStopButton { color:white; min-height: 24px; border: 2px solid #8F0000; font: 14px; border-radius: 5px; padding: 1px 8px 1px 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(150, 0, 0), stop:0.5 rgb(70,0,0),stop:0 rgb(150, 0, 0) ) }
QPushButton#SearchStopButton:hover { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(240, 0, 0), stop:0.5 rgb(80,0,0),stop:0 rgb(240, 0, 0) ) }

QPushButton#PushButton { border: 1px solid gray; font: 14px bold; border-radius: 5px; color: lightgray; height: 32px; padding: 1px 8px 1px 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(60, 60, 60), stop:0.4 rgb(30,30,30), stop:0.1 rgb(60, 60, 60) ) }
QPushButton#PushButton:pressed { color: white; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(31, 31, 33), stop:0.4 rgb(80,80,80), stop:0.1 rgb(31, 31, 31) ) }
QPushButton#PushButton:hover { color: white; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(80, 80, 80), stop:0.4 rgb(40,40,40), stop:0.1 rgb(80, 80, 80) ) }
QPushButton#PushButton:focus { border: 1px solid white; color: white; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(90,90,90), stop:0.4 rgb(41, 41, 43), stop:0.1 rgb(90,90,90) ) }
QPushButton#PushButton:disabled { color: gray; border-color: #555555; background: rgb(45, 45, 45) }

QSpinBox { color: white; background: rgb(30,30,30); selection-background-color: rgb(0,120,0); selection-color: white }

QPushButton#HelpSlideButton { color: lightgray; font: 10px; padding: 0px; border: 1px solid gray; border-radius: 9px; background: rgb(40,40,40) }
QPushButton#HelpSlideButton:hover { color: white; border: 1px solid white }
QPushButton#HelpSlideButton:checked { color: white; border: 1px solid green; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(0, 190, 0), stop:0.4 rgb(0,150,0), stop:0.1 rgb(0, 190, 0) ) }
QPushButton#VideoButton { color: white; font: 14px bold; min-height: 32px; border: 1px solid green; border-radius: 5px; padding: 1px 8px 1px 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(0, 190, 0), stop:0.4 rgb(0,150,0), stop:0.1 rgb(0, 190, 0) ) }
QPushButton#VideoButton:hover { background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(0, 220, 0), stop:0.4 rgb(0,180,0), stop:0.1 rgb(0, 220, 0) ) }
)css");
}
