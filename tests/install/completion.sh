#!/bin/bash
# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell completion of citomat-cli offers its commands, each command's
# options and the language codes of the template file, asked of the tool.
#   tests/install/completion.sh SOURCE_DIR BIN_DIR
set -eu
SRC=$1
export PATH="$2:$PATH"
source "$SRC/data/completion/citomat-cli.bash"

offers() { # offers WORDS... :: EXPECTED...: the completion of WORDS holds each EXPECTED
    local words=() expected=() seen=0 w
    for w in "$@"; do
        if [[ $w == :: && $seen == 0 ]]; then seen=1; continue; fi
        if [[ $seen == 0 ]]; then words+=("$w"); else expected+=("$w"); fi
    done
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _citomat_cli
    for w in "${expected[@]}"; do
        if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qx -- "$w"; then
            echo "completing '${words[*]}' does not offer '$w' (offered: ${COMPREPLY[*]})"
            exit 1
        fi
    done
}

offers citomat-cli "" :: langs render import translate convert cite
offers citomat-cli render --lang "" :: en de fr ja
offers citomat-cli cite --"" :: --lang --ref --json --templates --help
offers citomat-cli convert --"" :: --to --report --report-file
# The zsh file at least reads as zsh.
if command -v zsh >/dev/null; then
    zsh -n "$SRC/data/completion/_citomat-cli"
fi
echo "completion offers commands, options and language codes"
