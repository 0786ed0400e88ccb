/*
 * Builds the F1 help dialog: a fixed HTML text in a QTextBrowser above a Close button. The text
 * comes from kHelp through the static Text(), so anything else that calls Text() reads the same
 * string the window shows. The dialog only shows the text. Changing a key or a rule in it changes
 * nothing the program does, so an edit to a shortcut or a behaviour needs the matching edit here.
 */
#include "app/help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// A raw string literal, so quotes and line breaks inside need no escapes. The HTML is rendered by
// QTextBrowser's rich-text subset, which is why the key list is a plain table with cellspacing and
// not styled with CSS layout. The leading newline is part of the string and is harmless in HTML.
// The "Rules that are meant as they are" list records behaviour that looks wrong but is kept on
// purpose, such as truncated rather than rounded numbers, so keep it in step when that behaviour
// is touched.
constexpr char kHelp[] = R"(
<h2>Selenara</h2>
<h3>The map</h3>
<p>Move the mouse over the Moon: the feature under the cursor is named below the map, with the
latitude and longitude under the cursor. Click a feature for its size and position, its
close-up picture and description, and the regional map that holds it. <b>Clear</b> ends the
selection; pressed again straight after, it also takes the overlay away.</p>
<p><b>Labels</b>, <b>Images</b> and <b>Chart</b> draw the names of the maria, a frame round
every feature with a close-up, and latitude and longitude lines. <b>Sites</b> marks the
landing and impact sites of lunar craft. <b>Map Off</b> keeps the whole disc when a feature is
clicked. The twelve buttons on the small disc show the regional maps.</p>
<h3>The Moon for a date</h3>
<p><b>Current</b> shows today's age, distance and phase; <b>d+</b>/<b>d-</b>,
<b>m+</b>/<b>m-</b> and <b>+</b>/<b>-</b> step the date by a day, a month or a year.
<b>Rise/Set</b> asks for your place once and shows moonrise and moonset for the shown date.
<b>Database</b> lists craters, maria, mountains, other features, figures and missions.</p>
<h3>Tonight and Sunlight</h3>
<p><b>Tonight</b> shows the Moon as you will see it from your place, lit for the instant, with
the features on the terminator (those at their best marked), and the night: from sunrise on the
coming one, before sunrise the one still under way. Its third tab lists the night's light
effects (the Lunar X, the Golden Handle, ...) and the limb features libration turns toward you
this month; <b>When to see it</b> plans a feature's coming windows and exports them to a
calendar. <b>Sunlight</b> lights the whole-disc map for the same
instant; its caption names that instant. The <b>telescope view</b> (Ctrl+E) shows the same Moon
large, turned as your telescope shows it, with the eyepiece's field drawn to scale: drag the
circle to aim it.</p>
<h3>Keys</h3>
<table cellspacing="4">
<tr><td>F1</td><td>this help</td></tr>
<tr><td>Ctrl+F</td><td>find a feature by name (Esc back to the map)</td></tr>
<tr><td>Ctrl+T</td><td>Tonight</td></tr>
<tr><td>Ctrl+E</td><td>the telescope view: the Moon large, with your eyepiece's field to scale</td></tr>
<tr><td>Ctrl+L</td><td>the observing log; right-click a feature on the map, in the find box or in Tonight's lists to log it</td></tr>
<tr><td>Ctrl+Shift+N</td><td>night vision on and off</td></tr>
<tr><td>Ctrl+P</td><td>print the current view, with the print dialog</td></tr>
<tr><td>Ctrl+Shift+S</td><td>save the current view as PDF</td></tr>
<tr><td>Ctrl++ / Ctrl+-</td><td>the main window larger or smaller: 100, 150 or 200 %
(also on the control panel's right-click menu)</td></tr>
<tr><td>Ctrl+0</td><td>the main window at 100 %</td></tr>
<tr><td>Ctrl+Q</td><td>quit</td></tr>
<tr><td>Esc</td><td>close the close-up, Tonight, When to see it, the ephemeris table, the
telescope view, Database, Options, About or Location window;
on the start window, start</td></tr>
<tr><td>Alt+L / Alt+U</td><td>Clear / Current</td></tr>
<tr><td>Alt+D / Alt+R</td><td>Database / Rise/Set</td></tr>
<tr><td>Alt+O / Alt+A / Alt+S</td><td>Options / About / Sites</td></tr>
</table>
<p>Right-click the control panel for Print, Save view as PDF and this help.</p>
<h3>Rules that are meant as they are</h3>
<ul>
<li>The panel gives the Moon for a calendar <i>date</i> by a short mean-element model; Tonight
and Sunlight give it for an <i>instant</i> and a place from the precise ephemeris. Both are
right for what they answer, so their figures differ a little.</li>
<li>Moon texts cut numbers, they do not round them: "Age Days:  .0", "RISE:  6: 5".</li>
<li>The first press of "+" or "-" shows today's year; after that both cycle through 1950 to
2050. "m+" and "m-" never lead to 29 February.</li>
<li>Where two feature boxes overlap, the hover names the later one and a click selects that
same feature. Further clicks do nothing until Clear.</li>
<li>Rise/Set lines stay until the main window is next uncovered; then the Moon facts come
back, unless a date or a feature is shown.</li>
<li>The location dialog keeps a refused entry to be put right ("  Incorrect Entry").</li>
</ul>
)";

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  // Object names let findChild locate the dialog and its text by name.
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Selenara Help"));
  auto* text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("HelpText"));
  // The accessible name and tooltip are what a screen reader and the hover show for the text pane.
  text->setAccessibleName(QStringLiteral("Help"));
  text->setToolTip(QStringLiteral("What each control does, the keys and the rules"));
  // The text is set once when the dialog is built. A dialog that stays open keeps its text even if
  // Text() later returns something else.
  text->setHtml(Text());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setToolTip(QStringLiteral("Close the help (Esc)"));
  // The Close button's rejected signal goes to QDialog::reject, which hides the dialog. Esc
  // reaches reject through QDialog's own key handling, which is why the tooltip can promise Esc.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  // The starting size is in pixels. The vertical layout gives the extra height to the text pane
  // and keeps the button row at its natural height.
  resize(520, 480);
}

QString HelpWindow::Text() {
  // The literal is UTF-8 text, and each call builds a new QString from it.
  return QString::fromUtf8(kHelp);
}
