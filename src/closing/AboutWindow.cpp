/*
 * Builds a fixed-size about window and animates it with two timers. buildForm creates and places
 * the labels and connects the timers, then onCreated fills in the texts and starts the timers, so
 * it has to run second. One timer rotates the description through scrollStep, the other recolours
 * the requirements line. The scroll position is not stored separately: the label's current text is
 * the state.
 */
#include "closing/AboutWindow.h"

#include "closing/AboutScroll.h"

#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

namespace tolvane {

namespace {

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setWordWrap(true);
    return l;
}

QPixmap banner()
{
    // The size matches the label that shows the picture in buildForm. A new pixmap has undefined
    // content, so the gradient fills all of it before anything else is drawn.
    QPixmap picture(360, 72);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 360, 0);
    shade.setColorAt(0, QColor(24, 84, 150));
    shade.setColorAt(1, QColor(120, 170, 220));
    painter.fillRect(picture.rect(), shade);
    painter.drawPixmap(12, 8, 56, 56, QPixmap(QStringLiteral(":/tolvane.png")));
    QFont font = painter.font();
    font.setPointSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(80, 0, 270, 72), Qt::AlignVCenter, QStringLiteral("Tolvane 出纳日记账"));
    return picture;
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    buildForm();
    onCreated();
}

QString AboutWindow::description()
{
    // The closing line breaks added below matter for scrolling: without a break at the end, the
    // first line moved behind the last would join it. Ten lines with a blank line after each make
    // 20 steps, so at 1.5 seconds a step the text is back at its start after 30 seconds.
    const QStringList lines {
        QStringLiteral("Tolvane：小单位出纳的现金日记账和银行日记账。"),
        QStringLiteral("六种收支科目，金额即时显示大写。"),
        QStringLiteral("保存、修改、删除之后，余额自动重算。"),
        QStringLiteral("日记账分页显示，每页都有小计。"),
        QStringLiteral("即时报表随时显示本期收支合计。"),
        QStringLiteral("一个账套最多可设七个银行账户。"),
        QStringLiteral("台账查阅可按条件查找，也可跨年度查找。"),
        QStringLiteral("应收、应付、固定资产、专项资金分户登记。"),
        QStringLiteral("期末结账、反结账，财务公示一目了然。"),
        QStringLiteral("数据备份与恢复，电子表格导出与导入。"),
    };
    // Each line is followed by a blank line.
    return lines.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n");
}

void AboutWindow::buildForm()
{
    setWindowTitle(QStringLiteral("关  于"));
    // The labels are placed by absolute coordinates, which hold only while the window keeps this
    // size.
    setFixedSize(380, 531);

    // A fixed page: the description scrolls inside its own frame, the lines below stay in place.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("图片框1"));
    picture->setPixmap(banner());
    picture->setGeometry(10, 8, 360, 72);
    m_descriptionLabel = label("透明标签1", QString(), this);
    // The label helper turns wrapping on. Here a wrapped line would take two rows, and the height
    // measured below would no longer fit one step of scrolling.
    m_descriptionLabel->setWordWrap(false);
    // Whole lines only, so that no line shows cut in half as the text moves up: one line's height as the
    // label lays its text out, the fallback font of the Chinese characters included.
    m_descriptionLabel->setText(QStringLiteral("字\n字"));
    const int twoLines = m_descriptionLabel->sizeHint().height();
    m_descriptionLabel->setText(QStringLiteral("字"));
    // Subtracting the one-line hint from the two-line hint cancels the margins and leaves the
    // pitch of a line. The lower bound of 1 keeps the division below from dividing by zero.
    const int lineHeight = qMax(1, twoLines - m_descriptionLabel->sizeHint().height());
    // Integer division rounds 168 down to whole lines: with a line height of 17, 168 / 17 is 9 and
    // the label becomes 153 high.
    m_descriptionLabel->setGeometry(36, 96, 302, 168 / lineHeight * lineHeight);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_requirementsLabel
        = label("透明标签3", QStringLiteral("系统要求：Linux 桌面；打开导出的表格文件需要电子表格程序"), this);
    m_requirementsLabel->setGeometry(48, 264, 277, 48);
    QLabel *audience = label("透明标签5", QStringLiteral("适  用：企业事业单位、村（居）委会"), this);
    audience->setGeometry(41, 312, 291, 40);
    QLabel *ownership = label("透明标签4", QStringLiteral("版权所有：Tolvane 项目"), this);
    m_mailLabel = label("邮标", QString(), this);
    m_supportLabel = label("我明", QString(), this);
    // The three lines stand 30 apart, at 400, 430 and 460; the last ends at 484, inside the
    // window's height.
    int top = 400;
    for (QLabel *line : {ownership, m_mailLabel, m_supportLabel}) {
        line->setGeometry(41, top, 291, 24);
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        top += 30;
    }

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setObjectName(QStringLiteral("时钟1"));
    m_colourTimer = new QTimer(this);
    m_colourTimer->setObjectName(QStringLiteral("时钟2"));
    connect(m_scrollTimer, &QTimer::timeout, this, &AboutWindow::onScrollTimer);
    connect(m_colourTimer, &QTimer::timeout, this, &AboutWindow::onColourTimer);
}

void AboutWindow::onCreated()
{
    // Replaces the sample character that buildForm left in the label after measuring.
    m_descriptionLabel->setText(description());
    m_mailLabel->setText(QStringLiteral("联系我们：Tolvane 项目组"));
    m_supportLabel->setText(QStringLiteral("技术支持：Tolvane 项目组"));
    m_scrollTimer->start(1500);
    m_colourTimer->start(4700);
}

void AboutWindow::onScrollTimer()
{
    m_descriptionLabel->setText(scrollStep(m_descriptionLabel->text()));
}

void AboutWindow::onColourTimer()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // bounded(256) gives 0 to 255, the full range of a colour channel.
    const int red = int(random->bounded(256));
    const int green = int(random->bounded(256));
    const int blue = int(random->bounded(256));
    // palette() hands out a value to change, so the new colour shows only once the palette is set
    // back on the label.
    QPalette palette = m_requirementsLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(red, green, blue));
    m_requirementsLabel->setPalette(palette);
}

} // namespace tolvane
