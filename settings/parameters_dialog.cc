#include "settings/parameters_dialog.h"

#include <map>

#include "platform/files.h"
#include "util/credits.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A default given to a field that is empty when the dialog loads.
const std::string& OrDefault(std::string& field, const std::string& fallback) {
  if (field.empty()) field = fallback;
  return field;
}

}  // namespace

bool ParametersDialog::Load(DialogFields* fields, Message* message) {
  const bool read = LoadSettings(fs_, program_, &settings_, message);
  DialogFields& f = *fields;
  f.news_page = OrDefault(settings_.NEWS, "recent.htm");
  f.all_page = OrDefault(settings_.ALL, "all.htm");
  f.search_page = OrDefault(settings_.SEARCH, "search.htm");
  // On first use, the user's home folder; the program's folder when there is
  // no home, or on Windows.
  f.base_folder = ShownPath(OrDefault(settings_.REPERTOIRE, program_.home.empty() || program_.base_defaults_to_directory
                                                                ? program_.directory
                                                                : program_.home));
  // The flag defaults go to the boxes only; the fields stay as read.
  f.include_images = settings_.IMAGES.empty() || settings_.IMAGES == "1";
  f.include_frame = settings_.FRAME == "1";
  f.include_java = settings_.JAVA.empty() || settings_.JAVA == "1";
  f.include_sound = settings_.SOUND.empty() || settings_.SOUND == "1";
  f.exclude_folder = settings_.ACTIF == "1";
  f.excluded_folder = OrDefault(settings_.PERSO, "cgi-bin");
  f.text_under_title = OrDefault(settings_.LIBRE, DefaultLibre());
  return read;
}

void ParametersDialog::Collect(const DialogFields& f) {
  settings_.NEWS = f.news_page;
  settings_.ALL = f.all_page;
  settings_.SEARCH = f.search_page;
  settings_.IMAGES = f.include_images ? "1" : "0";
  settings_.FRAME = f.include_frame ? "1" : "0";
  settings_.JAVA = f.include_java ? "1" : "0";
  settings_.SOUND = f.include_sound ? "1" : "0";
  settings_.REPERTOIRE = FolderPath(f.base_folder);
  settings_.PERSO = f.excluded_folder;
  settings_.ACTIF = f.exclude_folder ? "1" : "0";
  settings_.LIBRE = f.text_under_title;
}

bool ParametersDialog::CheckNames(DialogOutcome* out, const char* missing_exclusion) {
  if (settings_.ACTIF == "1" && settings_.PERSO.empty()) {
    out->message.text = Cp1252Literal(missing_exclusion);
    return false;
  }
  PageNameField field;
  if (!CheckPageNames(settings_, &out->message, &field)) {
    out->focus = field == PageNameField::kNews  ? DialogFocus::kNewsPage
                 : field == PageNameField::kAll ? DialogFocus::kAllPage
                                                : DialogFocus::kSearchPage;
    return false;
  }
  return true;
}

bool ParametersDialog::ConfirmReplacements(DialogOutcome* out, const AskUser& ask) {
  if (!ask) return true;
  const struct {
    const std::string& name;
    DialogFocus focus;
  } pages[] = {{settings_.NEWS, DialogFocus::kNewsPage},
               {settings_.ALL, DialogFocus::kAllPage},
               {settings_.SEARCH, DialogFocus::kSearchPage}};
  for (const auto& page : pages) {
    const std::string path = FolderPath(settings_.REPERTOIRE) + page.name;
    if (!FileExists(fs_, path) || (is_own_page_ && is_own_page_(fs_, path))) continue;
    // A hand-made page would be replaced at every run, for good.
    if (!ask(Cp1252Literal("La page « ") + page.name +
             Cp1252Literal(" » existe déjà et n'est pas une page de Quorvo : la remplacer à chaque mise à jour ?"))) {
      out->focus = page.focus;
      return false;
    }
  }
  return true;
}

DialogOutcome ParametersDialog::Ok(const DialogFields& fields, const AskUser& ask) {
  Collect(fields);
  DialogOutcome out;
  if (!CheckNames(&out, "Vous devez donner un nom de répertoire")) return out;
  if (!CheckBaseFolder(fs_, settings_.REPERTOIRE, &out.message)) {
    out.focus = DialogFocus::kBaseFolder;
    return out;
  }
  if (!ConfirmReplacements(&out, ask) || !Save(&out)) return out;
  out.start_run = true;
  return out;
}

DialogOutcome ParametersDialog::Apply(const DialogFields& fields, const AskUser& ask) {
  Collect(fields);
  DialogOutcome out;
  if (!CheckNames(&out, "Vous devez donner un nom de répertoire !")) {
    if (out.focus == DialogFocus::kUnchanged) out.focus = DialogFocus::kExcludedFolder;
    return out;
  }
  if (!ConfirmReplacements(&out, ask) || !Save(&out)) return out;
  applied_ = true;
  return out;
}

bool ParametersDialog::Save(DialogOutcome* out) {
  out->saved = SaveSettings(fs_, program_, settings_, &out->message);
  return out->saved;
}

std::string ParametersDialog::CancelCaption() const { return applied_ ? "Fermer" : "Annuler"; }

std::optional<std::string> ParametersDialog::HelpText(std::string_view control) {
  static const std::map<std::string, std::string, std::less<>> kHelp = [] {
    const std::string exclude = "Vous pouvez exclure un répertoire lors de la création des pages de recherche... ";
    const std::string all = "Ce fichier, compatible tout navigateur, contiendra toutes les pages !";
    const std::string engine =
        "Ce fichier, compatible avec Netscape 4 et + et IE4 et +, contiendra toutes les pages. "
        "C'est le moteur de recherche...";
    const std::string libre =
        "Sous le titre des pages, vous pouvez ajouter un texte pour personnaliser vos pages de "
        "recherches. Peut aussi être vide !";
    std::map<std::string, std::string, std::less<>> m = {
        {"Form2", ""},
        {"Frame2", ""},
        {"Label1",
         "Ce fichier, compatible tout navigateur, ne contiendra que les pages créées ou "
         "modifiées pendant les 6 derniers jours !"},
        {"Text1",
         "Ce fichier, compatible tout navigateur, ne contiendra que les pages créées ou "
         "modifiées pendant les 4 derniers jours !"},
        {"Label2", all},
        {"Text2", all},
        {"Label3", engine},
        {"Text3", engine},
        {"Text4",
         "Par défaut, le programme prend le chemin de son emplacement... Mais vous pouvez "
         "spécifier n'importe quel répertoire !"},
        {"Command4", "Changez le répertoire !"},
        {"Label6", libre},
        {"Text5", libre},
        {"Frame1",
         "Vous pouvez inclure ou exclure certains répertoires lors de la création des "
         "pages... Ce qui permet de ne pas référencer certaines pages secrètes ou inutiles !"},
        {"Check5", exclude},
        {"Text6", exclude.substr(0, exclude.size() - 1) + " ATTENTION les majuscules/minuscules sont à respecter !"},
    };
    for (auto& [name, text] : m) text = Cp1252Literal(text);
    return m;
  }();
  if (control == "Picture1") return AboutText();
  auto it = kHelp.find(control);
  if (it == kHelp.end()) return std::nullopt;
  return it->second;
}

std::string ParametersDialog::DefaultLibre() {
  return "<CENTER>Ce programme est offert par Kelvra, cliquez <A HREF=\"" + BuildCredits().maker_site_address +
         "/Download/Internet/4.htm\" TARGET=\"blank\">ici</A> pour voir !</CENTER>";
}

std::string ParametersDialog::AboutText() {
  const Credits& c = BuildCredits();
  return Cp1252Literal("Auteur de ce programme : ") + c.about_author_credit + "\r\n" +
         Cp1252Literal("Auteur du code Javascript de recherche : Orlimo") + "\r\n" + Cp1252Literal("Merci à ") +
         c.thanks_name + Cp1252Literal(" pour son aide sur la récursivité");
}

}  // namespace quorvo
