# Sets `words` to what may follow a command, or an option that takes a value. Fails for anything else.
_qob_look_up() {
  case $1 in
{{table}}
    *) return 1 ;;
  esac
}

_qob() {
  local command=qob option='' word words current=$2
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [[ $option ]]; then
      # bash makes three words of --option=value.
      [[ $word == = ]] || option=''
    elif _qob_look_up "$command $word"; then
      if [[ $word == -* ]]; then option=" $word"; else command+=" $word"; fi
    fi
  done
  _qob_look_up "$command$option"
  COMPREPLY=()
  for word in $words; do
    if [[ $word == "$current"* ]]; then COMPREPLY+=("$word"); fi
  done
}

complete -F _qob -o default qob
