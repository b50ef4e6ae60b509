# The empty text stands for a line that has no subcommand yet.
function __qob_subcommand_is --argument-names wanted
    set -l words (commandline -opc)
    set -e words[1]
    while string match -q -- '-*' "$words[1]"
        if contains -- $words[1] {{options_with_value}}
            set -e words[1]
        end
        set -e words[1]
    end
    test "$words[1]" = "$wanted"
end

complete -c qob -f
{{rules}}
