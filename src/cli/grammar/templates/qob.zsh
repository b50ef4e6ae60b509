#compdef qob

_qob_subcommands() {
  local -a subcommands=(
{{subcommands}}
  )
  _describe -t commands 'qob command' subcommands
}

_qob() {
  local curcontext=$curcontext state state_descr line
  local -A opt_args
  _arguments -s -S -C{{options}} \
    ': :_qob_subcommands' \
    '*:: :->subcommand' && return
  [[ $state == subcommand ]] || return
  case $words[1] in
{{cases}}
  esac
}

# Either loaded from $fpath at the first completion, or sourced.
if [[ $funcstack[1] == _qob ]]; then
  _qob "$@"
else
  compdef _qob qob
fi
