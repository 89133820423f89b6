; Installer.nsh -- what the Windows installer adds to CPack's NSIS template (Package.cmake):
; its settings before the pages, the removal of an earlier install, the uninstall entry's size
; and folder, and the uninstaller's check that the game is closed. The registry keys are
; Package.cmake's: the vendor "The Velmora developers" and the install key "Velmora".
!ifndef VELMORA_INSTALLER_NSH
!define VELMORA_INSTALLER_NSH
!include "FileFunc.nsh"
!define VELMORA_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"

; The folder of the last install (the template writes it, for every user, under HKLM): a
; reinstall goes there, over the old uninstaller.
InstallDirRegKey HKLM "Software\The Velmora developers\Velmora" ""

; The GPL asks for no acceptance: its page is read and left with Next.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Velmora is free software under the GNU General Public License, version 3 or later. It is also in COPYING.txt in the installed folder."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"

; The uninstall entry's folder and size (in KiB, as the system's list expects).
!macro VelmoraWriteUninstallEntry
  WriteRegStr SHCTX "${VELMORA_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${VELMORA_UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

; A running game cannot be removed (its velmora.exe stays): the uninstaller asks the player to
; close it, and stops, having removed nothing, when they cancel (or when it runs silently), with
; exit status 2.
!macro VelmoraUninstallWhenClosed
  velmora_try_delete:
  ClearErrors
  Delete "$INSTDIR\velmora.exe"
  IfErrors 0 velmora_deleted
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Velmora is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY velmora_try_delete
  SetErrorLevel 2
  Abort "Velmora is running: nothing was uninstalled."
  velmora_deleted:
!macroend

; An earlier install is removed before the files are written, wherever it is: by its own
; uninstaller, silently, in place and waited for. In another folder than this install's it
; leaves nothing there: run in place, the uninstaller cannot delete itself (NSIS keeps its own
; file open), so it is deleted here, then the folder if it is empty. When the earlier install
; cannot be removed (the game runs) nothing is installed and the installer ends with status 2.
!macro VelmoraRemoveEarlierInstall
  ReadRegStr $0 HKLM "${VELMORA_UNINSTALL_KEY}" "UninstallString"
  StrCmp $0 "" velmora_no_earlier
  ; The template writes it in quotes.
  StrCpy $1 $0 1
  StrCmp $1 '"' 0 +2
    StrCpy $0 $0 "" 1
  StrCpy $1 $0 1 -1
  StrCmp $1 '"' 0 +2
    StrCpy $0 $0 -1
  IfFileExists "$0" 0 velmora_no_earlier
  ${GetParent} "$0" $1
  ClearErrors
  ExecWait '"$0" /S _?=$1' $2
  IfErrors velmora_earlier_stays
  StrCmp $2 0 0 velmora_earlier_stays
  StrCmp "$1" "$INSTDIR" velmora_no_earlier
  Delete "$0"
  RMDir "$1"
  Goto velmora_no_earlier
  velmora_earlier_stays:
  MessageBox MB_OK|MB_ICONSTOP "The Velmora installed in $1 could not be removed: close the game, then run the installer again." /SD IDOK
  SetErrorLevel 2
  Abort "Velmora is running: nothing was installed."
  velmora_no_earlier:
!macroend
!endif
