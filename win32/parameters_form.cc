#include "win32/parameters_form.h"

#include <windowsx.h>

#include <algorithm>

#include "util/encoding.h"
#include "util/text.h"
#include "win32/controls.h"

namespace quorvo {
namespace {

using namespace controls;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;

}  // namespace

bool ParametersForm::Open() {
  if (!Create(kParametersClass, Cp1252Literal("Paramètres"), 1710, 1740, 6840, 5565, WS_POPUP | WS_CAPTION | WS_SYSMENU,
              nullptr)) {
    return false;
  }
  AddControls();
  Layout();
  // A file that cannot be read is told once the dialog shows.
  DialogFields fields;
  if (dialog_.Load(&fields, &load_message_)) load_message_.text.clear();
  SetFields(fields);
  return true;
}

void ParametersForm::AddControls() {
  // Added in the order of the Tab key; a group box before what it holds.
  Add(kBaseFolderLabel, "Label4", L"STATIC", Cp1252Literal("Chemin et Nom du répertoire de base"), kLabel, 120, 120,
      2895, 255);
  // The box starts after the label so that its whole text shows.
  Add(kBaseFolder, "Text4", L"EDIT", "", kBox, 3060, 120, 3340, 285, WS_EX_CLIENTEDGE);
  Add(kChooseFolder, "Command4", L"BUTTON", "...", kButton, 6415, 120, 320, 300);

  Add(kPageNames, "Frame2", L"BUTTON", "Nom des pages de recherche", kGroup, 120, 480, 6015, 1500);
  Add(kNewsLabel, "Label1", L"STATIC", Cp1252Literal("Nouveautés"), kLabel, 240, 840, 1695, 255);
  Add(kNewsPage, "Text1", L"EDIT", "", kBox, 2040, 840, 1335, 285, WS_EX_CLIENTEDGE);
  Add(kAllLabel, "Label2", L"STATIC", "Toutes les pages", kLabel, 240, 1200, 1695, 255);
  Add(kAllPage, "Text2", L"EDIT", "", kBox, 2040, 1200, 1335, 285, WS_EX_CLIENTEDGE);
  Add(kSearchLabel, "Label3", L"STATIC", "Moteur de recherche", kLabel, 240, 1560, 1695, 255);
  Add(kSearchPage, "Text3", L"EDIT", "", kBox, 2040, 1560, 1335, 285, WS_EX_CLIENTEDGE);
  Add(kNamesAdvice, "Label5", L"STATIC",
      Cp1252Literal("Par soucis de comptabilité, Les noms de fichiers devraient être écrit en 8.3 et en minuscule"),
      kLabel, 3600, 840, 2295, 975);
  Add(kPicture, "Picture1", L"STATIC", "", WS_VISIBLE | SS_OWNERDRAW, 6240, 600, 495, 495);

  Add(kLibreLabel, "Label6", L"STATIC", Cp1252Literal("Texte facultatif écrit sous le titre"), kLabel, 120, 2040, 1335,
      615);
  Add(kLibre, "Text5", L"EDIT", "",
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 1680, 2040, 5055, 615,
      WS_EX_CLIENTEDGE);

  Add(kFolders, "Frame1", L"BUTTON", Cp1252Literal("Inclure les répertoires suivants lors de la recherche"), kGroup,
      120, 2760, 6615, 1215);
  Add(kImages, "Check1", L"BUTTON", "images", kCheck, 360, 3120, 975, 255);
  Add(kJava, "Check3", L"BUTTON", "java", kCheck, 1560, 3120, 855, 255);
  Add(kFrame, "Check2", L"BUTTON", "frame", kCheck, 360, 3480, 975, 255);
  Add(kSound, "Check4", L"BUTTON", "sound", kCheck, 1560, 3480, 855, 255);
  Add(kCaseAdvice, "Label9", L"STATIC",
      Cp1252Literal("Respectez les majuscules/minuscules lors de la création des répertoires. Le programme ne "
                    "pourra pas inclure les fichiers du répertoires IMAGES ou Images par exemple..."),
      kLabel, 2880, 3000, 3735, 900);

  Add(kExclude, "Check5", L"BUTTON", Cp1252Literal("Exclure le répertoire suivant lors de la recherche"), kCheck, 360,
      4080, 4095, 255);
  Add(kExcluded, "Text6", L"EDIT", "", kBox, 4560, 4080, 1335, 285, WS_EX_CLIENTEDGE);

  Add(kHelpLine, "Aide", L"STATIC", "", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 120, 4440, 6615, 615);
  MarkBold(kHelpLine);
  Add(kOk, "Command1", L"BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_NOTIFY, 1440, 5160, 1695, 375);
  Add(kCancel, "Command2", L"BUTTON", "Annuler", kButton, 3240, 5160, 1695, 375);
  Add(kApply, "Command3", L"BUTTON", "Appliquer", kButton, 5040, 5160, 1695, 375);
}

void ParametersForm::SetFields(const DialogFields& f) {
  SetShownText(Item(kNewsPage), f.news_page);
  SetShownText(Item(kAllPage), f.all_page);
  SetShownText(Item(kSearchPage), f.search_page);
  SetShownText(Item(kBaseFolder), f.base_folder);
  SetShownText(Item(kLibre), f.text_under_title);
  SetShownText(Item(kExcluded), f.excluded_folder);
  const std::pair<int, bool> checks[] = {{kImages, f.include_images},
                                         {kFrame, f.include_frame},
                                         {kJava, f.include_java},
                                         {kSound, f.include_sound},
                                         {kExclude, f.exclude_folder}};
  for (const auto& [id, on] : checks) ::SendMessageW(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  ::EnableWindow(Item(kExcluded), f.exclude_folder);
}

bool ParametersForm::Checked(int id) const { return ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

DialogFields ParametersForm::Fields() const {
  DialogFields f;
  f.news_page = TypedTextLossy(Item(kNewsPage));
  f.all_page = TypedTextLossy(Item(kAllPage));
  f.search_page = TypedTextLossy(Item(kSearchPage));
  // A folder's name may hold any character the system's names do.
  f.base_folder = TypedText(Item(kBaseFolder));
  // The box's line breaks are CR LF, as the settings'.
  f.text_under_title = TypedTextLossy(Item(kLibre));
  f.excluded_folder = TypedTextLossy(Item(kExcluded));
  f.include_images = Checked(kImages);
  f.include_frame = Checked(kFrame);
  f.include_java = Checked(kJava);
  f.include_sound = Checked(kSound);
  f.exclude_folder = Checked(kExclude);
  return f;
}

ParametersForm::Ending ParametersForm::Run() {
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd());
  ::SetFocus(Item(kBaseFolder));
  if (!load_message_.text.empty()) ui_.ShowMessage(load_message_.text);
  // The help line follows the pointer over every control, disabled ones and
  // labels too: their moves reach the dialog or the control, and the place
  // tells which control it is.
  auto filter = [this](MSG& msg) {
    if (msg.message == WM_MOUSEMOVE && (msg.hwnd == hwnd() || ::IsChild(hwnd(), msg.hwnd))) {
      POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ::MapWindowPoints(msg.hwnd, hwnd(), &at, 1);
      ShowHelpFor(ControlAt(at));
    }
    return false;
  };
  RunMessages(hwnd(), filter, done_);
  return ending_;
}

LRESULT ParametersForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_CLOSE:
      done_ = true;
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) == Item(kHelpLine)) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetTextColor(dc, RGB(0xFF, 0x00, 0x00));
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlID != static_cast<UINT>(kPicture)) break;
      ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
      const int size = std::min(item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top);
      DrawProgramPicture(item->hDC, item->rcItem.left, item->rcItem.top, size);
      return TRUE;
    }
  }
  return Form::Handle(message, wparam, lparam);
}

void ParametersForm::Command(int id, int code, HWND control) {
  // The keyboard's user reads the help of the control the focus reaches.
  if (code == EN_SETFOCUS || (code == BN_SETFOCUS && control != nullptr)) {
    ShowHelpFor(ControlOf(control));
    return;
  }
  if (code != BN_CLICKED && code != 0) return;
  switch (id) {
    case kOk:
      Ok();
      break;
    case kCancel:
      done_ = true;
      break;
    case kApply:
      Apply();
      break;
    case kExclude:
      ::EnableWindow(Item(kExcluded), Checked(kExclude));
      break;
    case kChooseFolder: {
      std::string chosen = choose_folder_(hwnd());
      if (!chosen.empty()) {
        chosen = ShownPath(chosen);
        // A drive's root is written whole: "C:" alone is the current folder
        // of that drive.
        if (chosen.size() == 2 && chosen[1] == ':') chosen += '\\';
        SetShownText(Item(kBaseFolder), chosen);
      }
      break;
    }
  }
}

void ParametersForm::Focus(DialogFocus focus) {
  int id = 0;
  switch (focus) {
    case DialogFocus::kUnchanged:
      return;
    case DialogFocus::kBaseFolder:
      id = kBaseFolder;
      break;
    case DialogFocus::kExcludedFolder:
      id = kExcluded;
      break;
    case DialogFocus::kNewsPage:
      id = kNewsPage;
      break;
    case DialogFocus::kAllPage:
      id = kAllPage;
      break;
    case DialogFocus::kSearchPage:
      id = kSearchPage;
      break;
  }
  ::SetFocus(Item(id));
  ::SendMessageW(Item(id), EM_SETSEL, 0, -1);
}

void ParametersForm::Ok() {
  const DialogOutcome out = dialog_.Ok(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  if (out.start_run) {
    ending_ = Ending::kRun;
    done_ = true;
  }
}

void ParametersForm::Apply() {
  const DialogOutcome out = dialog_.Apply(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  SetShownText(Item(kCancel), dialog_.CancelCaption());
  ::EnableWindow(Item(kApply), dialog_.apply_enabled());
}

void ParametersForm::ShowHelpFor(const Control* control) {
  const char* name = control == nullptr ? "Form2" : control->name;
  if (std::optional<std::string> help = ParametersDialog::HelpText(name)) {
    HWND line = Item(kHelpLine);
    if (TypedText(line) != *help) SetShownText(line, *help);
  }
}

}  // namespace quorvo
