use str

set edit:completion:arg-completer[qob] = {|@typed|
  # What may follow a command, or an option that takes a value.
  var table = [
{{table}}
  ]
  var command option = qob ''
  for word $typed[1..-1] {
    if (not-eq $option '') {
      set option = ''
    } elif (has-key $table $command' '$word) {
      if (str:has-prefix $word -) { set option = ' '$word } else { set command = $command' '$word }
    }
  }
  var words = $table[$command$option]
  if (eq $words []) { edit:complete-filename $typed[-1] } else { all $words }
}
