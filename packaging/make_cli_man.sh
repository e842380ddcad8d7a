#!/bin/sh
# Writes the gzipped manual page of brassel-cli from its own help: the main
# --help through help2man, then every command's --help as a section of its own.
# usage: make_cli_man.sh BRASSEL_CLI VERSION DATA_DIR OUT.1.gz
set -eu
cli=$1
version=$2
data_dir=$3
out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# roff reads a backslash as an escape and a line starting with . or ' as a
# request; the help texts are shown as they are.
escape() {
    sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
}

{
    cat <<'SYNOPSIS'
[SYNOPSIS]
.B brassel-cli
.I COMMAND
.RI [ OPTIONS ]
.br
.B brassel-cli
.I COMMAND
.B \-\-help
SYNOPSIS
    echo '[COMMANDS]'
    "$cli" --help | awk '/^  [a-z]/ { print $1 }' | while read -r command; do
        echo ".SS $command"
        echo '.nf'
        "$cli" "$command" --help | escape
        echo '.fi'
    done
    cat <<SECTIONS
[EXAMPLES]
Search a shipped map from cell (2, 2) to cell (70, 50) with the heuristic
weighted once and the path thinned:
.PP
.nf
brassel-cli search --map images/hittest1.bmp --start 2,2 --goal 70,50 --weight 1 --filter
.fi
.PP
Run every problem of a grid benchmark scenario file on its whole map, letting
the node pool grow, and turn the result into a page of charts:
.PP
.nf
brassel-cli bench --map arena2.map --scen arena2.map.scen --pool grow > arena2.jsonl
brassel-cli report arena2.jsonl --out report.html
.fi
.PP
Run every scenario file under a folder, their maps beside them, at three
weights on every processor, as CSV rows with the summaries in a file of their
own; on a terminal a progress line shows how far the run is:
.PP
.nf
brassel-cli bench scenarios/ --weights 0,1,2 --pool grow --format csv --summary s.jsonl > rows.csv
.fi
.PP
All 14 sets of the benchmark sample the project tests with (35,512
problems), at weights 0, 1 and 2, took 1 min 12 s on a quiet 2-core machine
(142 s of CPU) and at most 136 MiB of memory, none skipped; two threads gave
1.8 to 1.95 times the throughput of one.
.PP
The workbench's frame after a right-click at (400, 300), a move to (600, 450)
and F5:
.PP
.nf
brassel-cli snap --out frame.png --mouse 400,300 --rclick --mouse 600,450 --key F5
.fi
[EXIT STATUS]
0 on success, 1 for a failure, 2 for bad usage or input; the error is one line
on standard error.
[ENVIRONMENT]
.TP
.B BRASSEL_DATA_DIR
A folder searched first for map names such as images/hittest0.bmp that the
working directory does not hold.
[FILES]
.TP
.I $data_dir/images
The four maps, images/hittest0.bmp to images/hittest3.bmp. A relative map name
is read from the working directory when it is there, otherwise from
\$BRASSEL_DATA_DIR, this folder, ../share/brassel beside the program's folder,
and the folders above the program, in that order.
[SEE ALSO]
.BR brassel (1)
SECTIONS
} >"$work/include"

help2man --no-info --no-discard-stderr --version-string="$version" \
    --name="run the Brassel path search workbench headless" \
    --include="$work/include" --output="$work/brassel-cli.1" "$cli"
gzip -9n <"$work/brassel-cli.1" >"$out"
