#!/bin/bash
# scripts/bench-cluster on a one-node Slurm cluster started here: munged on a
# socket of its own, slurmctld and slurmd on ports nobody else uses, all in a
# throw-away folder. A 3-task array job runs two scenario files, and the
# merged rows must be one local run's rows (times aside).
#
# usage: bench_cluster_test.sh BRASSEL_CLI SOURCE_DIR
# Exit code 77 (skipped) when Slurm cannot run here, with the reason.
set -euo pipefail
cli=$1
source_dir=$2
data="$source_dir/../shared/data/movingai"

skip() {
    echo "SKIPPED: $*"
    exit 77
}
for program in munged munge slurmctld slurmd sbatch sinfo; do
    command -v "$program" >/dev/null ||
        skip "$program is not installed (Debian's slurm-wlm and munge; scripts/packages.sh lists them)"
done
[ "$(id -u)" -eq 0 ] || skip "the daemons are started as root here, and this is not root"
[ -r /etc/munge/munge.key ] || skip "no /etc/munge/munge.key"
[ -d "$data" ] || skip "no scenario files in $data"

d=$(mktemp -d /tmp/brassel-slurm.XXXXXX)
# munged runs as the munge user and must reach its folder inside.
chmod 755 "$d"
pids=()
stop() {
    # Only the daemons started here, by the PIDs they wrote.
    for file in "$d/slurmd.pid" "$d/slurmctld.pid" "$d/munged.pid"; do
        if [ -s "$file" ]; then
            kill "$(cat "$file")" 2>/dev/null || true
        fi
    done
    sleep 1
    rm -rf "$d"
}
trap stop EXIT

# munged on a socket of its own, as the munge user, which must own its folders.
mkdir -p "$d/munge"
chown munge:munge "$d/munge"
chmod 755 "$d/munge"
su -s /bin/sh munge -c "/usr/sbin/munged --socket=$d/munge/socket --pid-file=$d/munge/munged.pid \
    --seed-file=$d/munge/seed --log-file=$d/munge/log" ||
    skip "munged does not start: $(tail -3 "$d/munge/log" 2>/dev/null)"
for _ in $(seq 50); do [ -s "$d/munge/munged.pid" ] && break; sleep 0.1; done
cp "$d/munge/munged.pid" "$d/munged.pid"
munge -S "$d/munge/socket" -n | unmunge -S "$d/munge/socket" >/dev/null ||
    skip "munge cannot encode and decode a credential"

# Two free ports in a range the usual services leave alone.
port=0
for candidate in $(seq 27817 2 27897); do
    if ! ss -ltn | awk '{ print $4 }' | grep -Eq ":($candidate|$((candidate + 1)))\$"; then
        port=$candidate
        break
    fi
done
[ "$port" -ne 0 ] || skip "no two free ports between 27817 and 27898"

host=$(hostname -s)
memory=$(awk '/MemTotal/ { print int($2 / 1024) - 1024 }' /proc/meminfo)
mkdir -p "$d/state" "$d/spool" "$d/out"
cat >"$d/slurm.conf" <<CONF
ClusterName=brassel-test
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$d/munge/socket
CredType=cred/munge
StateSaveLocation=$d/state
SlurmdSpoolDir=$d/spool
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd.pid
SlurmctldLogFile=$d/ctld.log
SlurmdLogFile=$d/slurmd.log
SlurmctldPort=$port
SlurmdPort=$((port + 1))
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
NodeName=$host CPUs=$(nproc) RealMemory=$memory State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$d/slurm.conf"
slurmctld -f "$SLURM_CONF" || skip "slurmctld does not start: $(tail -3 "$d/ctld.log" 2>/dev/null)"
slurmd -f "$SLURM_CONF" || skip "slurmd does not start: $(tail -3 "$d/slurmd.log" 2>/dev/null)"
idle=
for _ in $(seq 60); do
    if sinfo -h -o %t 2>/dev/null | grep -q idle; then
        idle=yes
        break
    fi
    sleep 1
done
[ -n "$idle" ] || skip "the node is not idle after a minute: $(tail -3 "$d/ctld.log")"

files=("$data/arena.map.scen" "$data/den011d.map.scen")
"$source_dir/scripts/bench-cluster" --shards 3 --out "$d/out" --cli "$cli" -- \
    "${files[@]}" --weights 0,2

"$cli" bench "${files[@]}" --weights 0,2 >"$d/local.jsonl"
without_times() {
    grep -v '^{"summary"' "$1" | sed -E 's/"time_s":[^,}]*//'
}
if ! diff <(without_times "$d/local.jsonl") <(without_times "$d/out/rows.jsonl") >"$d/diff"; then
    echo "FAILED: the merged rows differ from one local run's:"
    head -20 "$d/diff"
    exit 1
fi
rows=$(wc -l <"$d/out/rows.jsonl")
[ "$rows" -eq $(((160 + 780) * 2)) ] || { echo "FAILED: $rows merged rows"; exit 1; }
echo "the 3 shards' $rows rows, merged, are one local run's"
