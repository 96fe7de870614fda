; The Windows installer: for the current user alone, without administrator
; rights, into %LOCALAPPDATA%\Programs\Quorvo; a Start-menu shortcut, an
; uninstaller listed in the user's "Applications", and, on request, the
; nightly task the portable copy's guide describes. Texts in French.
; Made by scripts/package.sh:
;   makensis -DVERSION=1.0.0 -DFILES=<folder with quorvo.exe, meta_r.txt,
;            LISEZMOI.txt> -DOUTFILE=<setup.exe> dist/quorvo.nsi
; Silent: setup.exe /S (the task is made, as the box is ticked by default;
; a task that could not be made ends it with status 2, the program
; installed), uninstall.exe /S (status 2, nothing removed, while the program
; is running).
; 64 bits, as the program: Windows 10 and 11 on x64.
Target amd64-unicode
!include MUI2.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh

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
Var FinishText

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom TaskPage TaskPageLeave
!insertmacro MUI_PAGE_INSTFILES
; What the install did, the task that could not be made included.
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Ouvrir les paramètres de Quorvo"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Quorvo va être désinstallé de $INSTDIR, avec son raccourci et sa tâche planifiée. Vos paramètres restent dans $APPDATA\Quorvo : supprimez ce dossier vous-même si vous n'en avez plus besoin."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"

Function .onInit
  StrCpy $WithTask ${BST_CHECKED}
  StrCpy $FinishText "Quorvo est installé sur cet ordinateur.$\r$\n$\r$\nCliquez sur Fermer pour quitter l'installation."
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
    ; The task from a description of its own (schtasks /XML): the guide's
    ; nightly run, which also starts as soon as it can after a start missed
    ; (the computer off at 3:15), and runs on battery. Kept beside the
    ; program, so that it can be imported again by hand. /F replaces a task
    ; left by an earlier install rather than wait for an answer nobody gives.
    DetailPrint "Tâche planifiée « ${TASK} » : chaque nuit à 3 h 15"
    Call WriteTaskXml
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /XML "$INSTDIR\quorvo-tache.xml" /TN ${TASK} /F'
    Pop $0
    ${If} $0 != 0
      DetailPrint "La tâche planifiée n'a pas pu être créée (code $0) : voyez LISEZMOI.txt pour la créer vous-même."
      StrCpy $FinishText "Quorvo est installé, mais la tâche planifiée n'a pas pu être créée (code $0) : le site ne sera pas mis à jour chaque nuit.$\r$\n$\r$\nPour la créer vous-même, voyez LISEZMOI.txt dans $INSTDIR."
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
SectionEnd

; The task's description, UTF-16 as the task scheduler reads it, naming the
; installed program (its path's "&" written as XML wants it).
Function WriteTaskXml
  ${WordReplace} "$INSTDIR" "&" "&amp;" "+" $1
  FileOpen $0 "$INSTDIR\quorvo-tache.xml" w
  FileWriteUTF16LE /BOM $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '  <RegistrationInfo><Description>Met à jour les pages du site chaque nuit à 3 h 15.</Description></RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '  <Triggers><CalendarTrigger><StartBoundary>2000-01-01T03:15:00</StartBoundary>$\r$\n'
  FileWriteUTF16LE $0 '    <ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay></CalendarTrigger></Triggers>$\r$\n'
  FileWriteUTF16LE $0 '  <Principals><Principal id="Author"><LogonType>InteractiveToken</LogonType><RunLevel>LeastPrivilege</RunLevel></Principal></Principals>$\r$\n'
  FileWriteUTF16LE $0 '  <Settings>$\r$\n'
  FileWriteUTF16LE $0 '    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n'
  FileWriteUTF16LE $0 '    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StartWhenAvailable>true</StartWhenAvailable>$\r$\n'
  FileWriteUTF16LE $0 '    <ExecutionTimeLimit>PT2H</ExecutionTimeLimit>$\r$\n'
  FileWriteUTF16LE $0 '    <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $0 '  </Settings>$\r$\n'
  FileWriteUTF16LE $0 '  <Actions Context="Author"><Exec><Command>"$1\quorvo.exe"</Command><Arguments>/auto</Arguments></Exec></Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  ; The program first: while it runs (its windows, a nightly update) its file
  ; cannot go, and nothing else goes either; the user closes it and tries
  ; again, or leaves Quorvo installed.
  retry:
  ClearErrors
  FindWindow $0 "QuorvoForm1"
  FindWindow $1 "QuorvoForm2"
  ${If} $0 == 0
  ${AndIf} $1 == 0
    Delete "$INSTDIR\quorvo.exe"
  ${Else}
    SetErrors
  ${EndIf}
  ${If} ${Errors}
  ${AndIf} ${FileExists} "$INSTDIR\quorvo.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Quorvo est ouvert (ses paramètres ou une mise à jour en cours) : fermez-le, puis cliquez sur Réessayer.$\r$\n$\r$\nAnnuler laisse Quorvo installé." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort "Quorvo est ouvert : rien n'a été désinstallé. Fermez-le, puis désinstallez-le de nouveau."
  ${EndIf}
  ; Then the task: it names the program.
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN ${TASK} /F'
  Pop $0
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$INSTDIR\meta_r.txt"
  Delete "$INSTDIR\quorvo-tache.xml"
  Delete "$INSTDIR\LISEZMOI.txt"
  Delete "$INSTDIR\quorvo.installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "Vos paramètres restent dans $APPDATA\Quorvo."
SectionEnd
