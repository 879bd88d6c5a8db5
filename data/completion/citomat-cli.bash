# Citomat - citation templates for Wikipedia editions.
# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for citomat-cli: commands, options and the language codes of
# the template file in use (asked of the tool itself).

_citomat_cli_langs() {
    local templates=() i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == --templates ]]; then
            templates=(--templates "${COMP_WORDS[i + 1]}")
        fi
    done
    "${COMP_WORDS[0]}" "${templates[@]}" langs 2>/dev/null | cut -f2
}

_citomat_cli() {
    local cur prev command="" ended="" i
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --templates) ((i++)) ;;
        --) [[ -n $command ]] && ended=1 ;;
        langs | render | import | translate | convert | cite)
            [[ -z $command ]] && command=${COMP_WORDS[i]}
            ;;
        esac
    done

    # After "--" only operands follow: files for convert, nothing to offer else.
    if [[ -n $ended ]]; then
        [[ $command == convert ]] && COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi

    case $prev in
    --templates | -o | --output | --report-file)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --lang | --to)
        COMPREPLY=($(compgen -W "$(_citomat_cli_langs)" -- "$cur"))
        return
        ;;
    --kind)
        COMPREPLY=($(compgen -W "web journal book news" -- "$cur"))
        return
        ;;
    --report)
        COMPREPLY=($(compgen -W "text json" -- "$cur"))
        return
        ;;
    esac

    local words
    case $command in
    "") words="langs render import translate convert cite --templates --help --version --" ;;
    render) words="--kind --lang --author --ref --no-check" ;;
    import) words="--lang --json" ;;
    translate) words="--to --ref --no-ref --no-comment" ;;
    convert) words="--to --lossy --report --report-file -o --output" ;;
    cite) words="--lang --ref --json --templates" ;;
    *) words="" ;;
    esac
    # Every command has its own help and takes "--".
    [[ -n $command ]] && words+=" --help -h --"
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
    if [[ $command == convert && $cur != -* ]]; then
        COMPREPLY+=($(compgen -f -- "$cur"))
    fi
}
complete -F _citomat_cli citomat-cli
