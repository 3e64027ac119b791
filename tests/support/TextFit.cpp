/*
 * Finds texts that the widgets of a window cannot show whole and returns one line of text for each
 * finding. A Finder serves one window: run() measures the entries if the window is a menu, then
 * hands the visible child widgets to visit(), which picks a check by widget class. The checks
 * rebuild the style options Qt paints with, ask the style for the room it leaves the text, and
 * compare that with font metrics or size hints. What does not fit is appended to one shared list.
 * Sizes are taken as they stand, so the window has to be shown and laid out first.
 */
#include "tests/support/TextFit.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextLayout>
#include <QtMath>
#include <QToolButton>
#include <QTreeView>

namespace {

// The default delegate's view of a cell: its text, font, check mark and
// decoration, as it fills them in before it draws.
class CellOption : public QStyledItemDelegate {
public:
    // initStyleOption() is protected in QStyledItemDelegate, so only a subclass can offer it to
    // other code. The base option goes in by reference and is copied, so the caller's one stays
    // unchanged.
    QStyleOptionViewItem of(const QStyleOptionViewItem& base, const QModelIndex& idx) const
    {
        QStyleOptionViewItem opt = base;
        initStyleOption(&opt, idx);
        return opt;
    }
};

// Names a widget so that it can be found in the window: a QPushButton "ok" in an unnamed QGroupBox
// gives "QGroupBox>ok (QPushButton)". A parent that is the window itself is left out, because the
// findings already start with the window's class.
QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    if (const QWidget* p = w->parentWidget(); p && !p->isWindow())
        name = (p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className()) : p->objectName())
            + QLatin1Char('>') + name;
    return name + QStringLiteral(" (") + QLatin1String(w->metaObject()->className())
        + QLatin1Char(')');
}

// Made for a single run: the findings pile up in m_out and are not cleared, so a second run() on
// the same object would return the first ones again.
class Finder {
public:
    explicit Finder(QWidget* window) : m_window(window) {}

    QStringList run()
    {
        // A menu's entries are actions, not child widgets, and the loop below does not visit the
        // window itself, so a menu is measured here.
        if (auto* m = qobject_cast<QMenu*>(m_window))
            menu(m);
        QList<QWidget*> all = m_window->findChildren<QWidget*>();
        // findChildren() also returns the contents of dialogs and popups that have this window as
        // an ancestor. Comparing window() leaves them out; their positions could not be judged
        // against this window's rectangle.
        for (QWidget* w : all) {
            if (w->isVisible() && w->window() == m_window)
                visit(w);
        }
        return m_out;
    }

private:
    QString windowName() const { return QLatin1String(m_window->metaObject()->className()); }

    // Callers pass the sizes they compared, in pixels, and in `what` a bracketed note on the part
    // or direction meant. An empty note leaves no stray space behind the quoted text.
    void add(const QWidget* w, const QString& text, int needs, int has, const QString& what = QString())
    {
        m_out << QStringLiteral("%1/%2 \"%3\"%4: needs %5 px, has %6 px")
                     .arg(windowName(), nameOf(w), text, what.isEmpty() ? QString() : QLatin1Char(' ') + what)
                     .arg(needs)
                     .arg(has);
    }

    // The width of the widest line, with mnemonics handled as buttons and titles draw them:
    // "&Save" is measured as "Save". Item texts and edit fields do not use this, since an
    // ampersand is an ordinary character there.
    static int textWidth(const QWidget* w, const QString& text)
    {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, w->fontMetrics().size(Qt::TextShowMnemonic, line).width());
        return widest;
    }

    // A text the room cuts at its top or bottom: 0 when the drawn pixels of
    // a one-line text lie inside the room where Qt puts its line there (by
    // the vertical alignment; none is the top), else the line's height.
    // Several lines need the height of all of them. The fonts that draw the
    // characters the widget's font lacks (the Chinese glyphs) count.
    static int cutHeight(const QFont& font, const QString& text, const QRect& room, Qt::Alignment align)
    {
        const QFontMetricsF metrics(font);
        // With several lines the ink is not examined: their whole height is compared with the room
        // and returned if it is larger.
        if (text.contains(QLatin1Char('\n'))) {
            const int needs = qCeil(metrics.size(Qt::TextShowMnemonic, text).height());
            return needs > room.height() ? needs : 0;
        }
        // QTextLayout knows nothing of mnemonics, so the markers are taken out first. Each match
        // swallows the ampersand and the character after it, so "&Save" becomes "Save" and "A &&
        // B" becomes "A & B".
        QString shown = text;
        static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
        shown.replace(mnemonic, QStringLiteral("\\1"));
        QTextLayout layout(shown, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            return 0;
        }
        // Wide enough that the text is not broken for lack of width; the line has to be laid out
        // before its height and ascent mean anything.
        line.setLineWidth(1e6);
        layout.endLayout();
        qreal top = room.top();
        if (align & Qt::AlignBottom)
            top = room.top() + room.height() - line.height();
        else if (align & Qt::AlignVCenter)
            top = room.top() + (room.height() - line.height()) / 2;
        // A line higher than its room is not cut by that alone. Take a room 14 px high from 0 and
        // a centred line of 18 with ascent 14: the top is -2 and the baseline 12. Ink from 11
        // above to 2 below the baseline spans 1 to 14 and fits; ink reaching 3 below ends at 15,
        // past 14.5, and the result is 18.
        const qreal baseline = top + line.ascent();
        // The rectangle is relative to the baseline, so its top is normally negative, and it
        // covers the drawn pixels only, not the font's full ascent and descent.
        const QRectF ink = metrics.tightBoundingRect(shown);
        constexpr qreal kEdge = 0.5; // a pixel row only partly covered still shows
        // The lower edge is built from top and height because QRect::bottom() lies one pixel short
        // of it.
        const bool inside = baseline + ink.top() >= room.top() - kEdge
            && baseline + ink.bottom() <= room.top() + room.height() + kEdge;
        return inside ? 0 : qCeil(line.height());
    }

    // Where a line edit draws its text: inside its frame and text margins,
    // two pixels in on each side, clipped to that height.
    static QRect lineEditRoom(const QLineEdit* e)
    {
        // QLineEdit keeps its own initStyleOption() protected, so the option is put together by
        // hand. The frame width matters most: without it the style would return too large a room.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (e->isReadOnly())
            opt.state |= QStyle::State_ReadOnly;
        const QMargins m = e->textMargins();
        return e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)
            .adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    }

    // Inside a scrolled view the content may lie beyond the window.
    static bool insideScrolledView(const QWidget* w)
    {
        // Walks up from the parent and asks at each step whether that widget is the viewport of
        // the scroll area above it. Being a child of the area is not enough: its scroll bars are
        // children too but do not scroll. The walk ends at the first window, so a dialog opened
        // from a scrolled view does not count as scrolled.
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
                if (area->viewport() == p)
                    return true;
            if (p->isWindow())
                break;
        }
        return false;
    }

    // Checks the position of the whole widget, not of its text: a widget may have room enough for
    // its text and still be cut by the window's edge. The rectangle is mapped into window
    // coordinates first, as the widget may be nested.
    void checkPlace(const QWidget* w)
    {
        if (insideScrolledView(w))
            return;
        const QRect r(w->mapTo(m_window, QPoint(0, 0)), w->size());
        if (!m_window->rect().contains(r))
            m_out << QStringLiteral("%1/%2 reaches past its window: (%3,%4 %5x%6) in %7x%8")
                         .arg(windowName(), nameOf(w))
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(m_window->width())
                         .arg(m_window->height());
    }

    // The first matching class wins, so the order matters: push buttons, check boxes, radio
    // buttons and tool buttons are all QAbstractButton too and must be asked for before it, or
    // they would get the general check. A widget of a class not listed here is not measured.
    void visit(QWidget* w)
    {
        if (auto* l = qobject_cast<QLabel*>(w))
            label(l);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            buttonText(b, QStyle::SE_PushButtonContents);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            buttonText(c, QStyle::SE_CheckBoxContents);
        else if (auto* r = qobject_cast<QRadioButton*>(w))
            buttonText(r, QStyle::SE_RadioButtonContents);
        else if (auto* t = qobject_cast<QToolButton*>(w))
            toolButton(t);
        else if (auto* ab = qobject_cast<QAbstractButton*>(w))
            otherButton(ab);
        else if (auto* tb = qobject_cast<QTabBar*>(w))
            tabBar(tb);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            groupBox(g);
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            comboBox(cb);
        else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
            spinBox(sb);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            lineEdit(e);
        else if (auto* h = qobject_cast<QHeaderView*>(w))
            header(h);
        else if (auto* tv = qobject_cast<QTableView*>(w))
            table(tv);
        else if (qobject_cast<QListView*>(w) || qobject_cast<QTreeView*>(w))
            itemView(static_cast<QAbstractItemView*>(w));
    }

    void label(QLabel* l)
    {
        // A label that shows a picture or a movie has no text to cut.
        if (l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->movie())
            return;
        checkPlace(l);
        if (l->wordWrap()) {
            // A wrapping label moves its words to further lines instead of growing wider, so only
            // the height it needs at its present width counts. If that is 48 px for three lines
            // and the label is 32 high, the finding says 48 against 32.
            const int needs = l->heightForWidth(l->width());
            if (needs > l->height())
                add(l, l->text(), needs, l->height(), QStringLiteral("(height)"));
            return;
        }
        // The hint already includes frame and margin, so it is compared with the label's full size
        // and not with its contents rectangle.
        const QSize hint = l->sizeHint();
        if (hint.width() > l->width())
            add(l, l->text(), hint.width(), l->width());
        if (l->text().contains(QLatin1Char('\n'))) {
            if (hint.height() > l->height())
                add(l, l->text(), hint.height(), l->height(), QStringLiteral("(height)"));
            return;
        }
        // QLabel insets its text by margin() inside the contents rectangle, on all four sides.
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (const int needs = cutHeight(l->font(), l->text(), room, l->alignment()))
            add(l, l->text(), needs, room.height(), QStringLiteral("(height)"));
    }

    // The icon's width and a gap of 4 px to the text: a 16 px icon takes 20 px. A button without
    // an icon loses nothing.
    static int iconRoom(const QAbstractButton* b)
    {
        return b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    }

    // The text of a push button, check box or radio button against the room
    // the style leaves it beside frame, mark and icon.
    void buttonText(QAbstractButton* b, QStyle::SubElement contents)
    {
        if (b->text().isEmpty())
            return;
        checkPlace(b);
        // Filled by hand because the buttons' own initStyleOption() is protected. The style
        // derives the contents rectangle from it, so what it reads there has to match the real
        // button.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect room = b->style()->subElementRect(contents, &opt, b);
        // The contents rectangle still includes the icon's place, so that is added to the text: 60
        // px of text and a 16 px icon need 80, which is too much for a room of 74.
        const int needs = textWidth(b, b->text()) + iconRoom(b);
        if (needs > room.width())
            add(b, b->text(), needs, room.width());
        const Qt::Alignment align = qobject_cast<QPushButton*>(b) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (const int high = cutHeight(b->font(), b->text(), room, align))
            add(b, b->text(), high, room.height(), QStringLiteral("(height)"));
    }

    void toolButton(QToolButton* t)
    {
        if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        otherButton(t);
    }

    // For buttons without a contents rectangle to ask the style for: the button's own size hint
    // stands for the width its text needs. The height is judged over the whole button, with the
    // text centred.
    void otherButton(QAbstractButton* b)
    {
        if (b->text().isEmpty())
            return;
        checkPlace(b);
        const QSize hint = b->sizeHint();
        if (hint.width() > b->width())
            add(b, b->text(), hint.width(), b->width());
        if (const int high = cutHeight(b->font(), b->text(), b->rect(), Qt::AlignCenter))
            add(b, b->text(), high, b->height(), QStringLiteral("(height)"));
    }

    void tabBar(QTabBar* bar)
    {
        checkPlace(bar);
        for (int i = 0; i < bar->count(); ++i) {
            // Hidden tabs keep their index but are not drawn.
            if (!bar->isTabVisible(i))
                continue;
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = bar->tabRect(i);
            opt.text = bar->tabText(i);
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.shape = bar->shape();
            // right() is the last pixel inside the tab. In a bar 300 px wide, a tab from 220 that
            // is 80 wide ends at 299 and fits; one of 81 ends at 300 and is reported as needing
            // 301.
            if (opt.rect.right() >= bar->width() || opt.rect.left() < 0)
                add(bar, opt.text, opt.rect.right() + 1, bar->width(), QStringLiteral("(tab past its bar)"));
            // Given the icon and its size in the option, Qt's common style takes them out of the
            // text rectangle, so iconRoom() is not added here as it is for push buttons.
            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            const int needs = textWidth(bar, opt.text);
            if (needs > room.width())
                add(bar, opt.text, needs, room.width(), QStringLiteral("(tab)"));
            if (const int high = cutHeight(bar->font(), opt.text, room, Qt::AlignCenter))
                add(bar, opt.text, high, room.height(), QStringLiteral("(tab height)"));
        }
    }

    void groupBox(QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        checkPlace(g);
        // Alignment, frame and check box all shift the title, so they are set before the style is
        // asked where the label goes.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // Counted from the box's left edge: a title that starts at 9 and is 95 px wide needs 104,
        // too much for a box of 100. A centred title wider than its box may start left of 0; the
        // sum alone could miss that, so a negative start is reported by itself.
        const int needs = qMax(0, title.left()) + textWidth(g, g->title());
        if (needs > g->width() || title.left() < 0)
            add(g, g->title(), needs, g->width(), QStringLiteral("(title)"));
        if (const int high = cutHeight(g->font(), g->title(), title, Qt::AlignVCenter))
            add(g, g->title(), high, title.height(), QStringLiteral("(title height)"));
    }

    void comboBox(QComboBox* cb)
    {
        const QString text = cb->currentText();
        if (text.isEmpty())
            return;
        checkPlace(cb);
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        opt.currentText = text;
        opt.currentIcon = cb->itemIcon(cb->currentIndex());
        opt.iconSize = cb->iconSize();
        opt.subControls = QStyle::SC_All;
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        int has = field.width() - 2; // the label is drawn one pixel in on each side
        QRect room = field;
        // In an editable box the embedded line edit draws the text, so its room replaces the
        // style's edit field for both width and height.
        if (cb->isEditable() && cb->lineEdit()) {
            room = lineEditRoom(cb->lineEdit());
            has = room.width();
        }
        // The current text is drawn without mnemonics, so its plain advance is taken. With 90 px
        // of text and a 16 px icon the need is 110; a field of 108 offers 106, and the item is
        // reported.
        int needs = cb->fontMetrics().horizontalAdvance(text);
        if (!opt.currentIcon.isNull())
            needs += opt.iconSize.width() + 4;
        if (needs > has)
            add(cb, text, needs, has, QStringLiteral("(current item)"));
        if (const int high = cutHeight(cb->font(), text, room, Qt::AlignVCenter))
            add(cb, text, high, room.height(), QStringLiteral("(current item height)"));
    }

    void spinBox(QAbstractSpinBox* sb)
    {
        // The text is drawn by a line edit inside the spin box or date editor, prefix and suffix
        // included. The finding names the outer widget, which is the one a reader can look up, and
        // lineEdit() skips the inner one so it is not reported twice.
        auto* edit = sb->findChild<QLineEdit*>();
        if (!edit || edit->text().isEmpty())
            return;
        checkPlace(sb);
        editText(sb, edit, edit->text(), QStringLiteral("(field)"));
    }

    // A line edit of its own, read-only ones the program fills too; those of
    // spin boxes, date editors and combo boxes are measured with them.
    void lineEdit(QLineEdit* e)
    {
        const QWidget* p = e->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return;
        // Typed text scrolls in its field as in any editor; what the
        // program put there has to show whole.
        if (e->isModified() && !e->isReadOnly())
            return;
        // An empty field is judged by its placeholder. Otherwise displayText() is measured, since
        // it is what the field paints: a password field shows its mask characters, which have
        // another width than the text.
        const bool placeholder = e->text().isEmpty();
        const QString text = placeholder ? e->placeholderText() : e->displayText();
        if (text.isEmpty())
            return;
        checkPlace(e);
        editText(e, e, text, placeholder ? QStringLiteral("(placeholder)") : QStringLiteral("(text)"));
    }

    // A line edit's text against the room it draws it in, on the widget
    // that shows it.
    void editText(const QWidget* shown, const QLineEdit* edit, const QString& text, const QString& what)
    {
        const QRect room = lineEditRoom(edit);
        const int needs = edit->fontMetrics().horizontalAdvance(text);
        if (needs > room.width())
            add(shown, text, needs, room.width(), what);
        // The note's closing bracket is cut off and put back behind the new word: "(text)" becomes
        // "(text height)". So `what` has to end in a bracket.
        if (const int high = cutHeight(edit->font(), text, room, edit->alignment()))
            add(shown, text, high, room.height(), what.left(what.size() - 1) + QStringLiteral(" height)"));
    }

    void header(QHeaderView* h)
    {
        // Only column titles are measured; row headers, and headers without a model, are left out.
        if (h->orientation() != Qt::Horizontal || !h->model())
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            if (text.isEmpty())
                continue;
            // The model may give a section a font of its own. resolve() takes the attributes set
            // in that font and fills the others from the header's, so a font that is only bold
            // keeps the header's size.
            QFont font = h->font();
            const QVariant role = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            if (role.canConvert<QFont>())
                font = qvariant_cast<QFont>(role).resolve(font);
            const int needs = QFontMetrics(font).horizontalAdvance(text);
            // The header elides its text four pixels inside its label rectangle.
            const int has = h->sectionSize(i) - 2 * margin - 4;
            // A section of 100 px with a header margin of 4 leaves 100 - 8 - 4 = 88 px, so a title
            // of 89 is reported.
            if (needs > has)
                add(h, text, needs, has, QStringLiteral("(section %1)").arg(i));
            if (const int high = cutHeight(font, text, QRect(0, 0, h->sectionSize(i), h->height()), Qt::AlignVCenter))
                add(h, text, high, h->height(), QStringLiteral("(section %1 height)").arg(i));
        }
    }

    void table(QTableView* tv)
    {
        QAbstractItemModel* model = tv->model();
        if (!model)
            return;
        // The grid line takes one pixel of each column's width, which the text cannot use.
        const int grid = tv->showGrid() ? 1 : 0;
        // Limits the work on long models; cells below the first 200 rows are not measured.
        const int rows = qMin(model->rowCount(), 200);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (tv->isColumnHidden(c))
                continue;
            const int has = tv->columnWidth(c) - grid;
            int widest = 0;
            int cut = 0;
            QString widestText;
            // The struct is declared further down; that works because member function bodies are
            // compiled with the whole class known.
            Tallest tallest;
            for (int r = 0; r < rows; ++r) {
                const QModelIndex idx = model->index(r, c);
                const QString text = idx.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || tv->isRowHidden(r) || tv->indexWidget(idx))
                    continue;
                // Text that wraps and fits as a whole is exempt from both checks, as its one-line
                // width and height say nothing about how it is drawn. Wrapping text that does not
                // fit is measured as one line like the rest.
                const bool wraps = wrapsWhole(tv, idx);
                if (!wraps)
                    tallest.take(tv, idx, text, tv->visualRect(idx).adjusted(0, 0, 0, -grid));
                const int needs = itemWidth(tv, idx);
                if (needs <= has || wraps)
                    continue;
                // Each column gives one width finding at most, not one per cell. With 79 px of
                // room and cells that need 60, 90 and 120, it shows the text that needs 120 and
                // says "2 cells".
                ++cut;
                if (needs > widest) {
                    widest = needs;
                    widestText = text;
                }
            }
            if (cut > 0)
                add(tv, widestText, widest, has, QStringLiteral("(column %1, %2 cells)").arg(c).arg(cut));
            if (tallest.cut > 0)
                add(tv, tallest.text, tallest.needs, tallest.has,
                    QStringLiteral("(column %1, %2 cells, height)").arg(c).arg(tallest.cut));
        }
    }

    // The rows of a list or tree that are laid out, expanded branches too.
    static void shownItems(QAbstractItemView* view, const QModelIndex& parent, QModelIndexList* out)
    {
        QAbstractItemModel* model = view->model();
        auto* tree = qobject_cast<QTreeView*>(view);
        // The limit is shared by all levels, as the recursion fills the same list. It is tested
        // before each row and a row is added whole, so the list may end slightly over: with three
        // columns, 399 items still take one more row and become 402.
        for (int r = 0; r < model->rowCount(parent) && out->size() < 400; ++r) {
            for (int c = 0; c < model->columnCount(parent); ++c)
                out->append(model->index(r, c, parent));
            // A tree hangs its branches on the first column, so that index is asked whether it is
            // expanded. A list has no branches to follow.
            const QModelIndex first = model->index(r, 0, parent);
            if (tree && tree->isExpanded(first))
                shownItems(view, first, out);
        }
    }

    // A list or tree elides (or scrolls away) what its row cannot hold.
    void itemView(QAbstractItemView* view)
    {
        if (!view->model())
            return;
        QModelIndexList items;
        shownItems(view, view->rootIndex(), &items);
        int cut = 0;
        int widest = 0;
        int widestHas = 0;
        QString widestText;
        Tallest tallest;
        for (const QModelIndex& idx : items) {
            const QRect rect = view->visualRect(idx);
            const QString text = idx.data(Qt::DisplayRole).toString();
            // Hidden items, and model columns that a list does not show, have an empty rectangle
            // and drop out here. A cell covered by a widget is skipped because the widget hides
            // the item's text.
            if (rect.isEmpty() || text.isEmpty() || view->indexWidget(idx))
                continue;
            tallest.take(view, idx, text, rect);
            // An item may reach past the visible area. One that starts at 20 and is 200 px wide in
            // a viewport of 180 has only 160 px to show its text in.
            const int has = qMin(rect.width(), view->viewport()->width() - qMax(0, rect.left()));
            const int needs = itemWidth(view, idx);
            if (needs <= has)
                continue;
            ++cut;
            if (needs > widest) {
                widest = needs;
                widestHas = has;
                widestText = text;
            }
        }
        if (cut > 0)
            add(view, widestText, widest, widestHas, QStringLiteral("(%1 rows)").arg(cut));
        if (tallest.cut > 0)
            add(view, tallest.text, tallest.needs, tallest.has, QStringLiteral("(%1 rows, height)").arg(tallest.cut));
    }

    // The items of a view whose text is higher than their row, and the
    // highest of them.
    struct Tallest {
        // Counts all cut items, while needs, has and text belong together and describe one of
        // them, the highest; they mean something only when cut is above zero.
        int cut = 0;
        int needs = 0;
        int has = 0;
        QString text;
        void take(const QAbstractItemView* view, const QModelIndex& idx, const QString& itemText, const QRect& row)
        {
            QFont font = view->font();
            const QVariant role = idx.data(Qt::FontRole);
            if (role.canConvert<QFont>())
                font = qvariant_cast<QFont>(role).resolve(font);
            const QVariant aligned = idx.data(Qt::TextAlignmentRole);
            // A model's alignment replaces the default completely. If it holds only a horizontal
            // flag, such as Qt::AlignRight, cutHeight() places the text at the top of the row.
            const Qt::Alignment align = aligned.isValid() ? Qt::Alignment(aligned.toInt()) : Qt::AlignVCenter;
            const int high = cutHeight(font, itemText, row, align);
            if (!high)
                return;
            ++cut;
            // Strictly greater, so the first of several equally high items is the one reported.
            if (high > needs) {
                needs = high;
                has = row.height();
                text = itemText;
            }
        }
    };

    // What the view's delegate asks for the item: its text, margins and marks.
    static int itemWidth(QAbstractItemView* view, const QModelIndex& idx)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        // Set in this order: the item's own font is completed from the view's, and the metrics
        // have to be made from the result, since the delegate measures with them.
        opt.font = view->font();
        const QVariant role = idx.data(Qt::FontRole);
        if (role.canConvert<QFont>())
            opt.font = qvariant_cast<QFont>(role).resolve(opt.font);
        opt.fontMetrics = QFontMetrics(opt.font);
        // A view without an icon size of its own reports an invalid one; 16 by 16 stands in for
        // it.
        opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.textElideMode = view->textElideMode();
        opt.rect = view->visualRect(idx);
        // Asked for by index, so that a delegate set for one row or column does the measuring
        // there.
        QAbstractItemDelegate* delegate = view->itemDelegate(idx);
        int width = delegate->sizeHint(opt, idx).width();
        // An item delegate pads its text twice in its size hint but only
        // once where it draws it (the calendar's cells are drawn so).
        if (qobject_cast<QItemDelegate*>(delegate))
            width -= 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // With a focus frame margin of 2, an item delegate's hint of 56 comes out as 50.
        // QStyledItemDelegate is not derived from QItemDelegate, so its hint is returned
        // unchanged.
        return width;
    }

    // What the style asks for an entry, with the option filled in as the
    // menu fills it for its own measure and painting.
    static QSize menuEntrySize(QMenu* m, QAction* a, bool checkable, bool icons)
    {
        // `checkable` and `icons` describe the whole menu, not this entry: one entry with a mark
        // or icon makes the style reserve that column in all of them, so that their texts line up.
        QStyleOptionMenuItem opt;
        opt.initFrom(m);
        opt.menuHasCheckableItems = checkable;
        opt.maxIconWidth = icons ? m->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m) + 4 : 0;
        opt.tabWidth = 0;
        opt.menuItemType = a->menu() ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
        if (!a->isCheckable())
            opt.checkType = QStyleOptionMenuItem::NotCheckable;
        else if (a->actionGroup() && a->actionGroup()->isExclusive())
            opt.checkType = QStyleOptionMenuItem::Exclusive;
        else
            opt.checkType = QStyleOptionMenuItem::NonExclusive;
        opt.checked = a->isChecked();
        opt.icon = a->icon();
        opt.text = a->text();
        // An action's font may set only some attributes; the menu's font supplies the rest.
        opt.font = a->font().resolve(m->font());
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.menuRect = m->rect();
        opt.rect = m->actionGeometry(a);
        // Behind the tab stands the shortcut, which is drawn in a column of its own: of
        // "Open\tCtrl+O" only "Open" is measured as the entry's text.
        const QString text = opt.text.section(QLatin1Char('\t'), 0, 0);
        const QSize content(opt.fontMetrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width(),
                            opt.fontMetrics.height());
        // The content is bare text; the style adds the margins and the columns for marks, icons
        // and submenu arrows that the option asks for.
        return m->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, content, m);
    }

    // A menu sizes itself from its entries as its style measures them: each
    // entry is measured so against the row it got, and the menu has to stay
    // on its screen.
    void menu(QMenu* m)
    {
        // A menu is a window of its own, so its geometry is in screen coordinates and can be
        // compared directly with the area the desktop leaves free.
        const QScreen* screen = m->screen();
        if (screen && !screen->availableGeometry().contains(m->geometry()))
            m_out << QStringLiteral("%1 reaches past its screen: (%2,%3 %4x%5)")
                         .arg(windowName())
                         .arg(m->x())
                         .arg(m->y())
                         .arg(m->width())
                         .arg(m->height());
        // Collected over all visible entries before any is measured, because the columns they
        // cause apply to every entry.
        bool checkable = false;
        bool icons = false;
        for (const QAction* a : m->actions()) {
            checkable = checkable || (a->isVisible() && a->isCheckable());
            icons = icons || (a->isVisible() && !a->icon().isNull());
        }
        for (QAction* a : m->actions()) {
            // Separators and entries without text have nothing that could be cut.
            if (!a->isVisible() || a->isSeparator() || a->text().isEmpty())
                continue;
            const QSize needs = menuEntrySize(m, a, checkable, icons);
            const QRect has = m->actionGeometry(a);
            const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
            if (needs.width() > has.width())
                add(m, text, needs.width(), has.width(), QStringLiteral("(entry)"));
            if (needs.height() > has.height())
                add(m, text, needs.height(), has.height(), QStringLiteral("(entry height)"));
        }
    }

    // A view that wraps its texts breaks a cell's text at word boundaries
    // and draws as many lines as the cell's height holds; the text is whole
    // when every line fits the text's width and all lines its height.
    static bool wrapsWhole(QTableView* tv, const QModelIndex& idx)
    {
        // The class name is compared, not the type, because a derived delegate with its own meta
        // object may paint differently and this layout would not describe it. A false result only
        // means that table() measures the cell as a single line.
        if (!tv->wordWrap() || qstrcmp(tv->itemDelegate(idx)->metaObject()->className(), "QStyledItemDelegate") != 0)
            return false;
        QStyleOptionViewItem base;
        base.initFrom(tv);
        base.font = tv->font();
        base.widget = tv;
        base.features = QStyleOptionViewItem::WrapText;
        base.decorationSize = tv->iconSize().isValid() ? tv->iconSize() : QSize(16, 16);
        base.textElideMode = tv->textElideMode();
        base.rect = tv->visualRect(idx);
        // Adds the cell's text, font, check mark and decoration from the model; the style needs
        // them to work out what is left for the text.
        const QStyleOptionViewItem opt = CellOption().of(base, idx);
        QStyle* style = tv->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tv) + 1;
        // The style's text rectangle still includes a small margin at either side, which the
        // painting keeps free.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, tv).adjusted(margin, 0, -margin, 0);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal height = 0;
        bool whole = true;
        // setLineWidth() lays the line out, so it has to come before height and width are read and
        // before the next line is created. An invalid line means that the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(text.width());
            height += line.height();
            // A single word longer than the cell cannot be broken at a word boundary and sticks
            // out, which shows as a natural width above the room.
            whole = whole && line.naturalTextWidth() <= text.width();
        }
        layout.endLayout();
        // With lines of 16 px, a text rectangle 32 px high holds two lines; a third brings the sum
        // to 48 and the text is no longer whole.
        return whole && height <= text.height();
    }

    // Borrowed from the caller, and must outlive the run.
    QWidget* m_window;
    QStringList m_out;
};

} // namespace

// A null window gives an empty list, the same result as a window where everything fits. Each call
// uses a fresh Finder, so nothing carries over between windows. Children of a window that is not
// shown are not visible and would go unmeasured.
QStringList TextFit::findings(QWidget* window)
{
    QStringList out;
    if (window)
        out = Finder(window).run();
    return out;
}
