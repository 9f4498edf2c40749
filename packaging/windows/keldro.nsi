; SPDX-License-Identifier: GPL-3.0-or-later
; Copyright (C) 2026 The Keldro developers
; The Windows installer, made by Debian's NSIS (makensis). make-installer.sh gives:
;   VERSION  the game's version          STAGE  the folder that the zip holds
;   OUTFILE  the installer to write      ICON   the program's icon
;   STAGE_LIST  the uninstaller's list   LAUNCHER  uninstall.exe, from uninstall-launcher.nsi
; It installs for all users into Program Files, makes a Start-menu entry (and, if the player
; wants one, a desktop shortcut) that starts in the program's folder and plays in the player's own
; %LOCALAPPDATA%\Keldro (the game makes it and seeds it with the default hi.txt once, never
; overwriting it), and registers an uninstaller that removes the program and leaves every
; player's table. An earlier install is removed by its own uninstaller before the files are copied.
; Neither changes anything while the game runs: the player is asked to close it, and /S (silent)
; ends with exit code 2 instead. Its pages and messages are in English, German or French, as
; Windows' own language is (English for any other); the game follows the player's language itself.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin
XPStyle on

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro"
; The game holds this mutex while it runs (mainwindow/main.cpp).
!define RUNNING_MUTEX "KeldroGameRunning"

Name "Keldro ${VERSION}"
OutFile "${OUTFILE}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
InstallDir "$PROGRAMFILES64\Keldro"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Keldro ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Keldro"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Keldro ${VERSION} Setup"
VIAddVersionKey "CompanyName" "The Keldro developers"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 The Keldro developers; GPL-3.0-or-later"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING.txt"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Started through its Start-menu entry by Explorer, the game runs as the player, not as the
; administrator the installer runs as, and plays in the player's own folder.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunKeldro)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunKeldro
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(TablesStay)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for a Windows in any other language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!include "${__FILEDIR__}/languages.nsh"

; Waits until no game runs, asking the player to close it; /S, or Cancel, ends with exit code 2
; before anything has changed.
!macro WAIT_FOR_GAME un
Function ${un}WaitForGame
  retry:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GameRuns)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_GAME ""
!insertmacro WAIT_FOR_GAME "un."

; An earlier install, wherever it is, goes first with its own uninstaller, so that no file only it
; had stays behind unlisted. Run in place (_?=) it is waited for and its exit code is its own; it
; keeps the players' tables as ever. If it cannot go whole, nothing is copied and the installer
; fails with exit code 3: a half-removed install is never reported as an upgrade.
Function RemoveEarlier
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\keldro.exe"
    Return  ; none, or its folder is gone already
  ${EndIf}
  DetailPrint "$(RemovingEarlier)"
  StrCpy $1 "$(NoUninstaller)"
  ${If} ${FileExists} "$0\uninstall.exe"
    ClearErrors
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${IfThen} ${Errors} ${|} StrCpy $1 "$(NotStarted)" ${|}
  ${EndIf}
  ${If} $1 == 0
  ${AndIfNot} ${FileExists} "$0\keldro.exe"
    Delete "$0\uninstall.exe"
    Delete "$0\uninstall.dat"
    RMDir "$0"
    Return
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "$(EarlierStays)" /SD IDOK
  SetErrorLevel 3
  Quit
FunctionEnd

Function RunKeldro
  Exec '"$WINDIR\explorer.exe" "$SMPROGRAMS\Keldro.lnk"'
FunctionEnd

Function .onInit
  SetRegView 64
  SetShellVarContext all
  Call WaitForGame
  Call TrimFolder
  Call KeepShortcuts
FunctionEnd

; The folder as it is registered and used: no trailing backslash.
Function TrimFolder
  ${Do}
    StrCpy $0 "$INSTDIR" "" -1
    ${IfThen} $0 != "\" ${|} ${ExitDo} ${|}
    StrCpy $INSTDIR "$INSTDIR" -1
  ${Loop}
FunctionEnd

; The directory page adds a backslash to the folder it shows, even to one that has none (seen
; under Wine with the registered folder), so the field is given the folder once more as it is.
Function ShowFolder
  Call TrimFolder
  SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$INSTDIR"
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  Call un.WaitForGame
FunctionEnd

Section "Keldro" SecGame
  SectionIn RO
  ; Once more: the game may have been started while the pages were shown.
  Call WaitForGame
  Call RemoveEarlier
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  ; uninstall.exe waits for the real uninstaller and ends with its exit code (see
  ; uninstall-launcher.nsi); an NSIS uninstaller by itself would end at once.
  WriteUninstaller "$INSTDIR\uninstall.dat"
  File "/oname=uninstall.exe" "${LAUNCHER}"

  ; The shortcut starts in $OUTDIR, the program's folder, which exists; the game makes and enters
  ; the player's own folder itself.
  CreateShortCut "$SMPROGRAMS\Keldro.lnk" "$INSTDIR\keldro.exe" "--player-folder" \
    "$INSTDIR\keldro.exe" 0 SW_SHOWNORMAL "" "$(EntryComment)"

  ; The program's name, in every language; the comment says what it is in the installer's.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Keldro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "$(EntryComment)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Keldro developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\keldro.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as Apps and Programs and Features show it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "$(DesktopShortcut)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortCut "$DESKTOP\Keldro.lnk" "$INSTDIR\keldro.exe" "--player-folder" \
    "$INSTDIR\keldro.exe" 0 SW_SHOWNORMAL "" "$(EntryComment)"
SectionEnd

; An upgrade keeps the desktop shortcut the player chose: ticked on the components page, and
; made again after the earlier install's uninstaller removed it.
Function KeepShortcuts
  ${If} ${FileExists} "$DESKTOP\Keldro.lnk"
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "$(GameSectionText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DesktopSectionText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only what the installer put there goes; the players' folders are theirs.
Section "Uninstall"
  Call un.WaitForGame
  Delete "$SMPROGRAMS\Keldro.lnk"
  Delete "$DESKTOP\Keldro.lnk"
  !include "${STAGE_LIST}"
  Delete "$INSTDIR\uninstall.dat"
  Delete "$INSTDIR\uninstall.exe"
  ; The launcher that waits for this uninstaller still runs: it leaves the folder now, and goes
  ; at the next restart.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    GetTempFileName $0
    Delete $0
    Rename "$INSTDIR\uninstall.exe" $0
    Delete /REBOOTOK $0
  ${EndIf}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
