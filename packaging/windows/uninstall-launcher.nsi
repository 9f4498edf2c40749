; SPDX-License-Identifier: GPL-3.0-or-later
; Copyright (C) 2026 The Keldro developers
; uninstall.exe, the command that the Apps entry and the README give: it runs the real uninstaller
; (uninstall.dat beside it, written by keldro.nsi) from a copy outside the program's folder, waits
; for it and ends with its exit code; /S is passed on. An NSIS uninstaller started by itself hands
; over to a copy of itself and ends at once with 0, before it has removed anything or seen that
; the game runs. make-installer.sh gives:
;   OUTFILE  the launcher to write      ICON  the program's icon
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin
SilentInstall silent
Name "Keldro Uninstall"
OutFile "${OUTFILE}"
Icon "${ICON}"

!include "FileFunc.nsh"
!include "LogicLib.nsh"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Keldro"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Keldro ${VERSION} Uninstall"
VIAddVersionKey "CompanyName" "The Keldro developers"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 The Keldro developers; GPL-3.0-or-later"

Section
  ${GetParameters} $R0
  ; The folder is this one, whatever else follows. An installer names it with _?=, as for an
  ; uninstaller of NSIS's own, and removes what is left itself.
  StrCpy $R1 0
  StrCpy $R3 ""
  ${Do}
    StrCpy $R2 $R0 3 $R1
    ${If} $R2 == "_?="
      StrCpy $R3 "installer"
      ${ExitDo}
    ${EndIf}
    ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
    IntOp $R1 $R1 + 1
  ${Loop}
  StrCpy $R0 $R0 $R1
  InitPluginsDir
  ClearErrors
  CopyFiles /SILENT "$EXEDIR\uninstall.dat" "$PLUGINSDIR\uninstall.exe"
  ${If} ${Errors}
    SetErrorLevel 1
    Quit
  ${EndIf}
  ClearErrors
  ExecWait '"$PLUGINSDIR\uninstall.exe" $R0 _?=$EXEDIR' $0
  ${If} ${Errors}
    SetErrorLevel 1
    Return
  ${EndIf}
  SetErrorLevel $0
  ; The uninstaller moves this running launcher out of the folder where Windows lets it; where it
  ; cannot (Wine), the launcher and the folder go at the next restart.
  ${If} $0 == 0
  ${AndIf} $R3 == ""
  ${AndIf} ${FileExists} "$EXEPATH"
  ${AndIfNot} ${FileExists} "$EXEDIR\keldro.exe"
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
