<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CSystemConfig</name>
    <message>
        <source>CSystemConfig</source>
        <translation>CSystemConfig</translation>
    </message>
</context>
<context>
    <name>Coravel</name>
    <message>
        <source>Main View</source>
        <translation>主视图</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>本地配置</translation>
    </message>
    <message>
        <source>admin</source>
        <translation>admin</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No operation permission!</source>
        <translation>没有操作权限！</translation>
    </message>
    <message>
        <source>Control version</source>
        <translation>控件版本</translation>
    </message>
    <message>
        <source>Software Version:%1</source>
        <translation>软件版本:%1</translation>
    </message>
</context>
<context>
    <name>CoravelClass</name>
    <message>
        <source>Coravel</source>
        <translation>Coravel</translation>
    </message>
</context>
<context>
    <name>LoginParentWidget</name>
    <message>
        <source>LoginParentWidget</source>
        <translation>LoginParentWidget</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>LoginWidget</source>
        <translation>LoginWidget</translation>
    </message>
    <message>
        <source>Network Video Recorder</source>
        <translation>网络视频录像机</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Install Control</source>
        <translation>安装控件</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The username can not be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password can not be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connect failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Login successfully</source>
        <translation>登录成功</translation>
    </message>
    <message>
        <source>Username or password is error</source>
        <translation>用户名或密码错误</translation>
    </message>
</context>
<context>
    <name>MainChannelManageWidget</name>
    <message>
        <source>MainChannelManageWidget</source>
        <translation>MainChannelManageWidget</translation>
    </message>
    <message>
        <source>Video Management</source>
        <translation>视频管理</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>MainViewConsoleForm</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Patroling...</source>
        <translation>轮巡中...</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Stop All</source>
        <translation>全部停止</translation>
    </message>
    <message>
        <source>Start Patrol</source>
        <translation>开始轮巡</translation>
    </message>
    <message>
        <source>Stop Patrol</source>
        <translation>停止轮巡</translation>
    </message>
</context>
<context>
    <name>MainviewDeviceList</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Auto play the group dev</source>
        <translation>自动播放该组设备</translation>
    </message>
</context>
<context>
    <name>MainviewPTZWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>MainviewVideoWidget</name>
    <message>
        <source>MainviewVideoWidget</source>
        <translation>MainviewVideoWidget</translation>
    </message>
</context>
<context>
    <name>PasswordWarningDlg</name>
    <message>
        <source>PasswordWarningDlg</source>
        <translation>PasswordWarningDlg</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Current password is set as default, please protect your privacy and modify the password</source>
        <translation>当前密码为默认密码，为保护您的隐私，请修改密码</translation>
    </message>
    <message>
        <source>[OK]:  Will enter the change password interface</source>
        <translation>[确定]:  将进入修改密码界面</translation>
    </message>
</context>
<context>
    <name>QCoravelMessageBox</name>
    <message>
        <source>QCoravelMessageBox</source>
        <translation>QCoravelMessageBox</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ToolPage</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Control panel</source>
        <translation>控制面板</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分隔</translation>
    </message>
</context>
<context>
    <name>VideoForm</name>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Show main stream</source>
        <translation>显示主码流</translation>
    </message>
    <message>
        <source>Manual recording</source>
        <translation>手动录像</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Open the intercom</source>
        <translation>打开对讲</translation>
    </message>
    <message>
        <source>Turn on the sound</source>
        <translation>打开声音</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source> Stop Record</source>
        <translation> 停止录像</translation>
    </message>
    <message>
        <source>Turn off the sound</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Failed to create file directory</source>
        <translation>创建文件目录失败</translation>
    </message>
    <message>
        <source>Save Path: %1</source>
        <translation>保存路径：%1</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>The device does not support audio!</source>
        <translation>设备不支持音频！</translation>
    </message>
    <message>
        <source>Failure!</source>
        <translation>失败！</translation>
    </message>
    <message>
        <source>Show sub-stream</source>
        <translation>显示子码流</translation>
    </message>
</context>
<context>
    <name>VideoFormConsole</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>sound</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Intercom</source>
        <translation>对讲</translation>
    </message>
</context>
<context>
    <name>VideoRecordStatus</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
</TS>
