; The Windows installer: for the current user alone, without administrator
; rights, into %LOCALAPPDATA%\Programs\Quorvo; a Start-menu shortcut, an
; uninstaller listed in the user's "Applications", and, on request, the
; nightly task the portable copy's guide describes. Texts in French.
; Made by scripts/package.sh:
;   makensis -DVERSION=1.0.0 -DFILES=<folder with quorvo.exe, meta_r.txt,
;            LISEZMOI.txt> -DOUTFILE=<setup.exe> dist/quorvo.nsi
; Silent: setup.exe /S (the task is made, as the box is ticked by default),
; uninstall.exe /S.
; 64 bits, as the program: Windows 10 and 11 on x64.
Target amd64-unicode
!include MUI2.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvo"
!define SHORTCUT "Quorvo — paramètres.lnk"
!define TASK "Quorvo"

Name "Quorvo ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorvo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "Quorvo ${VERSION}"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Quorvo"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Quorvo"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Quorvo"

Var TaskBox
Var WithTask

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom TaskPage TaskPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Ouvrir les paramètres de Quorvo"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Quorvo va être désinstallé de $INSTDIR, avec son raccourci et sa tâche planifiée. Vos paramètres restent dans $APPDATA\Quorvo : supprimez ce dossier vous-même si vous n'en avez plus besoin."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"

Function .onInit
  StrCpy $WithTask ${BST_CHECKED}
  ; Installed for this user only: the Start menu is the user's.
  SetShellVarContext current
FunctionEnd

Function TaskPage
  !insertmacro MUI_HEADER_TEXT "Mise à jour planifiée" "Quorvo peut mettre à jour les pages du site chaque nuit."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 36u "Une tâche planifiée lance « quorvo.exe /auto » chaque nuit à 3 h 15, avec les paramètres enregistrés (le répertoire du site, les noms des pages). Elle se supprime avec Quorvo."
  Pop $0
  ${NSD_CreateCheckbox} 0 44u 100% 12u "Mettre à jour le site chaque nuit à 3 h 15"
  Pop $TaskBox
  ${NSD_SetState} $TaskBox $WithTask
  nsDialogs::Show
FunctionEnd

Function TaskPageLeave
  ${NSD_GetState} $TaskBox $WithTask
FunctionEnd

Section "Quorvo"
  SetOutPath "$INSTDIR"
  File "${FILES}/quorvo.exe"
  File "${FILES}/meta_r.txt"
  File "${FILES}/LISEZMOI.txt"
  ; Marks an installed copy: its settings go to %APPDATA%\Quorvo, not beside
  ; the program.
  FileOpen $0 "$INSTDIR\quorvo.installed" w
  FileWrite $0 "Copie installée : les paramètres sont dans %APPDATA%\Quorvo.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\quorvo.exe" "" "$INSTDIR\quorvo.exe" 0 SW_SHOWNORMAL "" \
    "Le répertoire du site, les noms des pages et les options"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quorvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"

  ${If} $WithTask == ${BST_CHECKED}
    ; The guide's line; /F replaces a task left by an earlier install rather
    ; than wait for an answer nobody gives.
    DetailPrint "Tâche planifiée « ${TASK} » : chaque nuit à 3 h 15"
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /SC DAILY /ST 03:15 /TN ${TASK} /TR "\"$INSTDIR\quorvo.exe\" /auto" /F'
    Pop $0
    ${If} $0 != 0
      DetailPrint "La tâche planifiée n'a pas pu être créée (code $0) : voyez LISEZMOI.txt pour la créer vous-même."
    ${EndIf}
  ${EndIf}
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  ; The task goes first: it names the program.
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN ${TASK} /F'
  Pop $0
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$INSTDIR\quorvo.exe"
  Delete "$INSTDIR\meta_r.txt"
  Delete "$INSTDIR\LISEZMOI.txt"
  Delete "$INSTDIR\quorvo.installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "Vos paramètres restent dans $APPDATA\Quorvo."
SectionEnd
