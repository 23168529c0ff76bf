#!/usr/bin/env bash
# Starts and stops the daemons of the remote-run tests, each in the foreground as a child of
# this script's background job, in a folder of its own, on free loopback ports.
#   daemons.sh ssh FOLDER      sshd for the hosts srv1 and srv2 (FOLDER/ssh_config)
#   daemons.sh slurm FOLDER    munged, slurmctld and slurmd: a one-node cluster (FOLDER/slurm.conf)
#   daemons.sh stop FOLDER     ends what the start left running there, by process id
# A daemon that does not come up fails the start with its log.
set -uo pipefail

command=${1:?command}
folder=${2:?folder}

fail()
{
    echo "daemons.sh: $*" >&2
    for log in "$folder"/*.log; do
        [ -f "$log" ] || continue
        echo "----- $log" >&2
        tail -n 40 "$log" >&2
    done
    stop_all
    exit 1
}

free_port()
{
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Runs a daemon in the background and remembers its process id for the stop.
run()
{
    local log=$1
    shift
    setsid "$@" >"$folder/$log" 2>&1 </dev/null &
    echo $! >>"$folder/daemons.pids"
}

# True when process `$1` is one of this folder's daemons: its command line names the folder
# (a pid left from an earlier run may belong to another process by now).
ours()
{
    tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -qF "$folder/"
}

stop_all()
{
    [ -f "$folder/daemons.pids" ] || return 0
    local pids=""
    for pid in $(tac "$folder/daemons.pids"); do
        ours "$pid" && pids="$pids $pid"
    done
    for pid in $pids; do
        kill "$pid" 2>/dev/null
    done
    for pid in $pids; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
    done
    rm -f "$folder/daemons.pids"
}

# Waits up to `$1` tenths of a second for the command after it to succeed.
wait_for()
{
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

start_ssh()
{
    local sshd
    sshd=$(command -v sshd || echo /usr/sbin/sshd)
    [ -x "$sshd" ] || fail "sshd is not installed (tools/install-deps)"
    mkdir -p "$folder/home"
    ssh-keygen -q -t ed25519 -N '' -f "$folder/host_key" || fail "no host key"
    ssh-keygen -q -t ed25519 -N '' -f "$folder/user_key" || fail "no user key"
    cp "$folder/user_key.pub" "$folder/authorized_keys"
    chmod 600 "$folder/host_key" "$folder/user_key" "$folder/authorized_keys"
    # sshd's privilege separation needs its empty folder.
    [ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
    local port
    port=$(free_port)
    cat >"$folder/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $folder/host_key
PidFile $folder/sshd.pid
AuthorizedKeysFile $folder/authorized_keys
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
X11Forwarding no
PrintMotd no
MaxStartups 100
MaxSessions 100
Subsystem sftp internal-sftp
SetEnv HOME=$folder/home
EOF
    cat >"$folder/ssh_config" <<EOF
Host srv1 srv2
    HostName 127.0.0.1
    Port $port
    IdentityFile $folder/user_key
    IdentitiesOnly yes
    StrictHostKeyChecking no
    UserKnownHostsFile $folder/known_hosts
    LogLevel ERROR
EOF
    run sshd.log "$sshd" -D -e -f "$folder/sshd_config"
    wait_for 100 ssh -F "$folder/ssh_config" -o BatchMode=yes srv1 true ||
        fail "sshd did not come up"
}

slurm_state()
{
    SLURM_CONF="$folder/slurm.conf" sinfo -h -N -n "$node" -o %T 2>/dev/null
}

start_slurm()
{
    [ "$(id -u)" -eq 0 ] || fail "the Slurm daemons need root"
    for p in munged mungekey slurmctld slurmd sinfo; do
        command -v "$p" >/dev/null || fail "$p is not installed (tools/install-deps)"
    done
    node=$(hostname -s)
    mkdir -p "$folder/ctld" "$folder/spool" "$folder/munge"
    chmod 700 "$folder/munge"
    mungekey -c -f -k "$folder/munge/munge.key" || fail "no munge key"
    chmod 600 "$folder/munge/munge.key"
    run munged.log munged -F -f --key-file="$folder/munge/munge.key" \
        --socket="$folder/munge/munge.socket" --pid-file="$folder/munge/munged.pid" \
        --log-file="$folder/munged.log" --seed-file="$folder/munge/munged.seed"
    wait_for 50 test -S "$folder/munge/munge.socket" || fail "munged did not come up"
    local ctldPort dPort
    ctldPort=$(free_port)
    dPort=$(free_port)
    cat >"$folder/slurm.conf" <<EOF
ClusterName=sorviktest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctldPort
SlurmdPort=$dPort
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$folder/munge/munge.socket
StateSaveLocation=$folder/ctld
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/slurmctld.log
SlurmdLogFile=$folder/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
MinJobAge=600
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
    export SLURM_CONF="$folder/slurm.conf"
    run slurmctld.out slurmctld -D -f "$folder/slurm.conf"
    run slurmd.out slurmd -D -f "$folder/slurm.conf"
    for _ in $(seq 300); do
        case "$(slurm_state)" in idle*) return 0 ;; esac
        sleep 0.1
    done
    fail "the Slurm node $node did not become idle (state: $(slurm_state))"
}

case "$command" in
ssh)
    stop_all # what a run cut short left behind
    rm -rf "$folder" && mkdir -p "$folder" || exit 1
    start_ssh
    ;;
slurm)
    if [ "$(id -u)" -ne 0 ]; then
        echo "daemons.sh: the Slurm daemons need root: skipped"
        exit 0
    fi
    stop_all
    rm -rf "$folder" && mkdir -p "$folder" || exit 1
    start_slurm
    ;;
stop)
    stop_all
    ;;
*)
    echo "daemons.sh: unknown command $command" >&2
    exit 2
    ;;
esac
