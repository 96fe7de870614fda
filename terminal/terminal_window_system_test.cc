#include "terminal/terminal_window_system.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "util/encoding.h"

namespace quorvo {
namespace {

std::string Output(bool live, void (*drive)(WindowSystem&)) {
  char* buf = nullptr;
  size_t size = 0;
  std::FILE* out = ::open_memstream(&buf, &size);
  {
    TerminalWindowSystem ui(out, live);
    drive(ui);
  }
  std::fclose(out);
  std::string text(buf, size);
  std::free(buf);
  return text;
}

void Drive(WindowSystem& ui) {
  ui.SetCaption(Cp1252Literal("quorvo v1.0.0 - Préparation des répertoires"));
  ui.SetStatusText("/srv/site\\voyages");
  ui.Warn(Cp1252Literal("Répertoire illisible"));
  ui.ShowMessage(Cp1252Literal("Terminé"));
}

TEST(TerminalWindowSystemTest, LogGetsOneLinePerCaptionWarningAndMessage) {
  EXPECT_EQ(Output(false, Drive),
            "quorvo v1.0.0 - Pr\xC3\xA9paration des r\xC3\xA9pertoires\n"
            "Attention : R\xC3\xA9pertoire illisible\n"
            "Quorvo : Termin\xC3\xA9\n");
}

TEST(TerminalWindowSystemTest, TerminalRewritesOneStatusLine) {
  std::string out = Output(true, Drive);
  EXPECT_NE(out.find("\r\033[Kquorvo v1.0.0 - Pr\xC3\xA9paration des r\xC3\xA9pertoires | /srv/site\\voyages"),
            std::string::npos);
  EXPECT_NE(out.find("Attention : R\xC3\xA9pertoire illisible\n"), std::string::npos);
  EXPECT_EQ(out.back(), '\n');
}

}  // namespace
}  // namespace quorvo

namespace quorvo {
namespace {

TEST(TerminalWindowSystemTest, TheSameWarningIsToldOnce) {
  EXPECT_EQ(Output(false,
                   [](WindowSystem& ui) {
                     ui.Warn("a");
                     ui.Warn("b");
                     ui.Warn("a");
                   }),
            "Attention : a\nAttention : b\n");
}

}  // namespace
}  // namespace quorvo
