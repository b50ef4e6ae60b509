Register-ArgumentCompleter -Native -CommandName 'qob', 'qob.exe' -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)

    # What may follow a command, or an option that takes a value.
    $table = @{
{{table}}
    }
    $command = 'qob'
    $option = ''
    foreach ($element in $commandAst.CommandElements | Select-Object -Skip 1) {
        if ($element.Extent.EndOffset -ge $cursorPosition) { break }
        $word = $element.Extent.Text
        if ($option) {
            $option = ''
        } elseif ($table.ContainsKey("$command $word")) {
            if ($word.StartsWith('-')) { $option = " $word" } else { $command += " $word" }
        }
    }
    $table["$command$option"].Split(' ') | Where-Object { $_ -and $_.StartsWith($wordToComplete) } | ForEach-Object {
        [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_)
    }
}
