#include "settings/form_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/controls.h"

namespace quorvo {
namespace {

// What every front end lays out from the descriptions holds together: names
// unique, a group box before what it holds, every control inside its group
// box and the form.
TEST(FormDescriptionTest, EachControlOnceInsideItsGroupAndItsForm) {
  for (const FormDescription* form :
       {&ParametersFormDescription(), &FolderChooserFormDescription(), &OptionsFormDescription()}) {
    std::set<std::string> seen;
    for (const ControlDescription& c : form->controls) {
      EXPECT_TRUE(seen.insert(c.name).second) << form->name << " " << c.name << " twice";
      const TwipsBox place = form->PlaceOnForm(c);
      EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.left + place.width <= form->place.width &&
                  place.top + place.height <= form->place.height)
          << form->name << " " << c.name;
      if (*c.group == '\0') continue;
      const ControlDescription* group = form->Find(c.group);
      ASSERT_NE(group, nullptr) << c.name;
      EXPECT_EQ(group->kind, ControlKind::kGroupBox) << c.name;
      EXPECT_TRUE(seen.count(c.group)) << c.name << " comes before its group box";
      EXPECT_LE(c.place.left + c.place.width, group->place.width) << c.name;
      EXPECT_LE(c.place.top + c.place.height, group->place.height) << c.name;
    }
  }
  // A control in a group box is placed from the box's corner.
  const FormDescription& form = ParametersFormDescription();
  const TwipsBox news = form.PlaceOnForm(*form.Find(dialog_control::kNewsPageLabel));
  EXPECT_EQ(news.left, 240);
  EXPECT_EQ(news.top, 840);
  EXPECT_EQ(form.Find("Nothing"), nullptr);
}

// The forms keep their design's names, which the windows are found by, in
// the order of the Tab key.
TEST(FormDescriptionTest, TheFormsKeepTheirDesignsNames) {
  const struct {
    const FormDescription& form;
    const char* name;
    std::vector<std::string> controls;
  } kForms[] = {
      // clang-format off
      {ParametersFormDescription(), "Form2", {"Label4", "Text4", "Command4", "Frame2", "Label1", "Text1", "Label2",
                                              "Text2", "Label3", "Text3", "Label5", "Picture1", "Label6", "Text5",
                                              "Frame1", "Check1", "Check3", "Check2", "Check4", "Label9", "Check5",
                                              "Text6", "Aide", "Command5", "Command1", "Command2", "Command3"}},
      {OptionsFormDescription(), "Form4", {"Label1", "Text1", "Check1", "Label2", "Text2", "Label3", "Text3",
                                           "Check3", "Check2", "Label4", "Text4", "Label5", "Text5", "Label6",
                                           "Text6", "Aide", "Command1", "Command2"}},
      {FolderChooserFormDescription(), "Form3", {"LD", "LR", "Command1", "Command2"}},
      // clang-format on
  };
  for (const auto& [form, name, controls] : kForms) {
    EXPECT_STREQ(form.name, name);
    std::vector<std::string> described;
    for (const ControlDescription& c : form.controls) described.push_back(c.name);
    EXPECT_EQ(described, controls) << name;
  }
  // What the names stand for, the same in every front end.
  EXPECT_STREQ(dialog_control::kBaseFolderField, "Text4");
  EXPECT_STREQ(dialog_control::kExcludedFolderField, "Text6");
  EXPECT_STREQ(options_control::kAddressField, "Text1");
  EXPECT_STREQ(options_control::kTextSearchCheck, "Check3");
}

}  // namespace
}  // namespace quorvo
