#include "settings/form_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
  const TwipsBox news = form.PlaceOnForm(*form.Find("Label1"));
  EXPECT_EQ(news.left, 240);
  EXPECT_EQ(news.top, 840);
  EXPECT_EQ(form.Find("Nothing"), nullptr);
}

}  // namespace
}  // namespace quorvo
