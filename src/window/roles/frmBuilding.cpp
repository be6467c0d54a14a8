/*
 * Lays out the construction, speed-up and academy settings and moves them between the controls and
 * a BuildingForm. The constructor has to build the three boxes first, as they create the controls
 * that showForm then fills from the selected role. On saving, the base class calls save(), which
 * collects the controls with form(), has the result checked and passes it to SaveBuildingForm.
 * showForm and form mirror each other, so a setting added to one needs its counterpart in the
 * other.
 */
#include "window/roles/frmBuilding.h"

#include "program/Program.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// "Text" + box + "Text" on one line.
QHBoxLayout* Sentence(QWidget* parent, const QString& before, QWidget* box, const QString& after)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(before, parent));
    row->addWidget(box);
    row->addWidget(new QLabel(after, parent));
    // Takes the spare width, so the two labels and the box stay together at the left.
    row->addStretch(1);
    return row;
}
}  // namespace

frmBuilding::frmBuilding(Program& p, QWidget* parent)
    : SettingsDialog(p, "frmBuilding", QStringLiteral("建设/书院"), parent)
{
    auto* top = new QHBoxLayout;
    top->addWidget(buildConstruction(), 3);
    top->addWidget(buildSpeedUp(), 2);
    QPushButton* cancel = button("Command2", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildAcademy());
    layout->addLayout(saveRow({cancel}));
    // Roles count from 1. Without a valid selection the boxes stay unticked, the texts empty and
    // the options unchosen, which form() reports as -1.
    if (p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount)
        showForm(ReadBuildingForm(p_.role(p_.SelectedRole)));
}

QWidget* frmBuilding::buildConstruction()
{
    QGroupBox* box = frame(QStringLiteral("自动建造建筑设置"));
    auto* kinds = new QGridLayout;
    for (int i = 0; i < BuildKindCount; ++i) {
        chkBulid_[static_cast<size_t>(i)] = checkBox(QStringLiteral("chkBulid%1").arg(i), BuildKindNames()[i]);
        kinds->addWidget(chkBulid_[static_cast<size_t>(i)], i / 4, i % 4);
    }
    OptBulid_ = options("OptBulid", BuildChoiceNames());
    auto* choices = new QHBoxLayout;
    // options() only creates the buttons; adding them to this layout also moves them from the
    // dialog into the box.
    for (QAbstractButton* option : OptBulid_->buttons())
        choices->addWidget(option);
    choices->addStretch(1);
    // The box has no validator, here as for Text2_: whatever is typed reaches CheckBuildingForm as
    // text.
    Text1_ = lineEdit("Text1", 2);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(kinds);
    layout->addLayout(choices);
    layout->addLayout(Sentence(box, QStringLiteral("新角色空地建设方案：民居最大数量："), Text1_, QStringLiteral("个")));
    return box;
}

QWidget* frmBuilding::buildSpeedUp()
{
    QGroupBox* box = frame(QStringLiteral("自动建造建筑时自动使用南海玄晶"));
    OptJs_ = options("OptJs", SpeedUpNames());
    auto* layout = new QVBoxLayout(box);
    for (QAbstractButton* option : OptJs_->buttons())
        layout->addWidget(option);
    Text2_ = lineEdit("Text2", 2);
    layout->addLayout(Sentence(box, QStringLiteral("每次加速最多使用南海数量："), Text2_, QStringLiteral("个")));
    return box;
}

// One line per group: the group's "优先" option, then its technologies. The two spare boxes of
// the first two groups have no technology: they are not shown and keep what is stored.
QWidget* frmBuilding::buildAcademy()
{
    QGroupBox* box = frame(QStringLiteral("书院科技升级设置"));
    optShuyuan_ = options("optShuyuan", ResearchGroupNames());
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(14);
    for (int g = 0; g < ResearchGroupCount; ++g) {
        // The option for the group takes column 0, so its technologies start at column 1.
        grid->addWidget(optShuyuan_->button(g), g, 0);
        for (int k = 0; k < ResearchItemsPerGroup; ++k) {
            // The flat index counts from 0 and the control name from 1: g = 1, k = 2 gives index
            // ResearchItemsPerGroup + 2 and the name chkShuyuan23.
            const int index = g * ResearchItemsPerGroup + k;
            const QString name = ResearchNames()[index];
            QCheckBox* check = checkBox(QStringLiteral("chkShuyuan%1%2").arg(g + 1).arg(k + 1), name);
            // Hidden instead of left out, because showForm and form use the pointer of each
            // research box and a skipped one would be null. Its tick travels through them like the
            // others.
            if (name.isEmpty())
                check->hide();
            chkShuyuan_[static_cast<size_t>(index)] = check;
            grid->addWidget(check, g, k + 1);
        }
    }
    // An empty column behind the last technology takes the spare width and keeps the boxes close
    // together.
    grid->setColumnStretch(ResearchItemsPerGroup + 1, 1);
    return box;
}

void frmBuilding::showForm(const BuildingForm& form)
{
    for (int i = 0; i < BuildKindCount; ++i)
        chkBulid_[static_cast<size_t>(i)]->setChecked(form.buildKinds[static_cast<size_t>(i)]);
    // A stored choice of -1 clears the group, so nothing is left over from an earlier state.
    ChooseOption(OptBulid_, form.buildChoice);
    ChooseOption(OptJs_, form.speedUp);
    Text1_->setText(form.maxHouses);
    Text2_->setText(form.maxSpeedUpItems);
    for (int i = 0; i < ResearchBoxCount; ++i)
        chkShuyuan_[static_cast<size_t>(i)]->setChecked(form.research[static_cast<size_t>(i)]);
    ChooseOption(optShuyuan_, form.researchFirst);
}

BuildingForm frmBuilding::form() const
{
    // Only collects: the texts are neither trimmed nor converted, and an option group without a
    // choice gives -1.
    BuildingForm form;
    for (int i = 0; i < BuildKindCount; ++i)
        form.buildKinds[static_cast<size_t>(i)] = chkBulid_[static_cast<size_t>(i)]->isChecked();
    form.buildChoice = ChosenOption(OptBulid_);
    form.speedUp = ChosenOption(OptJs_);
    form.maxHouses = Text1_->text();
    form.maxSpeedUpItems = Text2_->text();
    for (int i = 0; i < ResearchBoxCount; ++i)
        form.research[static_cast<size_t>(i)] = chkShuyuan_[static_cast<size_t>(i)]->isChecked();
    form.researchFirst = ChosenOption(optShuyuan_);
    return form;
}

bool frmBuilding::save(const std::vector<quint8>& roles)
{
    const BuildingForm f = form();
    // An empty text means the form is acceptable; otherwise it is the message for the user, and
    // returning false keeps the dialog open with nothing saved.
    const QString problem = CheckBuildingForm(f);
    if (!problem.isEmpty()) {
        message(problem);
        return false;
    }
    // The whole form is passed on for the given roles, not just the settings the user changed.
    SaveBuildingForm(p_, f, roles);
    return true;
}
